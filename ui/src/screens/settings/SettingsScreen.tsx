import type { ComponentChildren } from "preact";
import { HeaderBar } from "../../components/HeaderBar";
import { nameAsShown } from "../../shell/names";
import { usePage, usePageState } from "../../shell/usePage";
import { charactersKnown, charactersLine, linkCharacter, type Character } from "../../actions/account";
import { updateClient } from "../../actions/client";
import {
  checkLauncher,
  installLauncherUpdate,
  kThroughPackageManager,
  offersLauncherInstall,
  updatesThroughPackageManager,
} from "../../actions/launcherUpdate";
import { signOut } from "../../actions/session";
import { saveSettings } from "../../actions/settings";
import { interfaceSizeLabel, kInterfaceSizes } from "../../shell/interfaceSize";
import { gameRows, isPhone, kMemoryChoices, memoryLabel, type GameRow } from "./rules";
import { DownloadLimit } from "./DownloadLimit";
import { TwoFactorPanel } from "./TwoFactorPanel";
import "./settings.css";

function Row({ label, hint, children }: { label: string; hint?: string; children: ComponentChildren }) {
  return (
    <div class="set-row">
      <span class="set-label orange">{label}</span>
      <div class="set-control">
        {children}
        {hint && <p class="set-hint muted">{hint}</p>}
      </div>
    </div>
  );
}

function Panel({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section class="panel set-panel" aria-label={title}>
      <h2 class="bold orange set-title">{title}</h2>
      {children}
    </section>
  );
}

interface Option {
  value: string;
  label: string;
}

// A stored value that is not among the options still shows (as itself), so
// that it is visible and goes back unchanged with the next save.
function Select({ label, value, options, onPick }: { label: string; value: string; options: Option[]; onPick: (v: string) => void }) {
  const known = options.some((o) => o.value === value);
  return (
    <select class="slot select set-select" aria-label={label} value={value} onChange={(e) => onPick(e.currentTarget.value)}>
      {!known && <option value={value}>{value}</option>}
      {options.map((o) => (
        <option key={o.value} value={o.value}>
          {o.label}
        </option>
      ))}
    </select>
  );
}

// The API base as a full address: a page-relative base names this origin.
function serverAddress(apiBase: string | undefined): string {
  if (!apiBase) return location.origin;
  try {
    return new URL(apiBase, location.href).toString();
  } catch {
    return apiBase;
  }
}

function phoneHere(): boolean {
  const nav = globalThis.navigator as (Navigator & { userAgentData?: { mobile?: boolean } }) | undefined;
  return isPhone({ userAgent: nav?.userAgent ?? "", mobile: nav?.userAgentData?.mobile });
}

export function SettingsScreen() {
  const page = usePage();
  const s = usePageState();
  const host = s.info?.host ?? page.host.host;
  const launcher = host === "launcher";
  const set = s.settings;
  const save = (patch: Parameters<typeof saveSettings>[1]) => void saveSettings(page, patch);
  const c = s.client;
  const taskRunning = s.busy === "play" || s.busy === "update" || !!c?.running;

  const game: Record<GameRow, ComponentChildren> = {
    look: (
      <Row label="Visuals" hint="Play Now asks every time and remembers your choice here. 2011 Visuals is the 634 HD look, in the same world.">
        <Select
          label="Visuals"
          value={set.look}
          options={[
            { value: "standard", label: "Standard Visuals" },
            { value: "634", label: "2011 Visuals (Beta)" },
          ]}
          onPick={(look) => save({ look })}
        />
      </Row>
    ),
    graphics: (
      <Row label="High detail" hint="Vexmoor HD: our own build with the Vexmoor sky. Off: easier on older machines.">
        <label class="check-row">
          <input
            type="checkbox"
            aria-label="High detail"
            checked={set.graphics === "hd"}
            onChange={(e) => save({ graphics: e.currentTarget.checked ? "hd" : "classic" })}
          />
          <span class="white">{set.graphics === "hd" ? "On" : "Off"}</span>
        </label>
      </Row>
    ),
    memoryMb: (
      <Row label="Memory" hint="How much memory the game may use. More helps Vexmoor HD on big screens.">
        <Select
          label="Memory"
          value={String(set.memoryMb)}
          options={kMemoryChoices.map((mb) => ({ value: String(mb), label: memoryLabel(mb) }))}
          onPick={(v) => save({ memoryMb: Number(v) })}
        />
      </Row>
    ),
    channel: (
      <Row label="Client channel" hint="Beta gets new client builds first. They may be less stable.">
        <Select
          label="Client channel"
          value={set.channel}
          options={[
            { value: "stable", label: "Stable" },
            { value: "beta", label: "Beta" },
          ]}
          onPick={(channel) => save({ channel })}
        />
      </Row>
    ),
    closeOnPlay: (
      <Row label="When the game starts">
        <Select
          label="When the game starts"
          value={String(set.closeOnPlay)}
          options={[
            { value: "false", label: "Keep the launcher open" },
            { value: "true", label: "Minimise the launcher" },
          ]}
          onPick={(v) => save({ closeOnPlay: v === "true" })}
        />
      </Row>
    ),
  };

  const name = nameAsShown(s.account?.username ?? s.session.username ?? "");
  const known = charactersKnown(s);
  const names = (s.profiles as Character[]).map((p) => nameAsShown(p.display_name ?? p.login_username)).filter((n) => n !== "");
  const update = s.launcherUpdate;

  return (
    <section class="screen">
      <HeaderBar title="Settings" />
      <div class="set-grid">
        <Panel title="Game">{gameRows(host, launcher ? false : phoneHere()).map((row) => <div key={row}>{game[row]}</div>)}</Panel>
        <Panel title="Account">
          <Row label="Signed in as">
            <span class="yellow">{name || "—"}</span>{" "}
            {s.account && <span class="muted">({s.account.type === "vexmoor" ? "Vexmoor account" : "Discord"})</span>}
          </Row>
          <Row label="Characters">
            {known === "loaded" || names.length > 0 ? (
              <span class="white">{names.length > 0 ? names.join(", ") : "None yet"}</span>
            ) : (
              <span class={known === "failed" ? "red" : "muted"}>{charactersLine(known)}</span>
            )}
          </Row>
          <div class="form-buttons">
            <button class="stone btn" onClick={() => void linkCharacter(page)}>
              Link an existing character
            </button>
            <button class="stone btn danger" onClick={() => void signOut(page)}>
              Log out
            </button>
          </div>
        </Panel>
        <Panel title="Two-factor authentication">
          <TwoFactorPanel />
        </Panel>
        <Panel title="Client">
          {launcher ? (
            <>
              <Row label="Installed">
                {c?.installed ? <span class={c.upToDate ? "green" : "yellow"}>v{c.installed}</span> : <span class="white">Not installed</span>}
                {c?.remote && !c.upToDate && <span class="muted"> (latest v{c.remote})</span>}
                {/* Said in words too, not by the green alone. */}
                {c?.installed && c.upToDate && <span class="muted"> (up to date)</span>}
              </Row>
              <Row
                label="Download speed limit"
                hint="For the client, the Java runtime and launcher updates, so the rest of the house can still stream or play. 1 MB/s is 1024 KiB/s."
              >
                <DownloadLimit kib={set.downloadLimitKiB} onSave={(downloadLimitKiB) => save({ downloadLimitKiB })} />
              </Row>
              <Row label="Java runtime">{c?.runtime ? <span class="white">{c.runtime}</span> : <span class="red">None found</span>}</Row>
              {c?.changelog && (
                <Row label="What's new">
                  <p class="white set-changelog">{c.changelog}</p>
                </Row>
              )}
              <div class="form-buttons">
                <button class="stone btn" disabled={taskRunning} onClick={() => void updateClient(page)}>
                  Check and repair
                </button>
              </div>
            </>
          ) : (
            <p class="white">
              You play the web client in this browser: always the latest version, nothing to install. The desktop client (more memory, plugins)
              comes with the Vexmoor launcher app.
            </p>
          )}
        </Panel>
        <Panel title="Launcher">
          <Row label="Interface size" hint={launcher ? "Ctrl + plus and Ctrl + minus change it too; Ctrl + 0 goes back to 100 %." : undefined}>
            <Select
              label="Interface size"
              value={String(set.interfaceSize)}
              options={kInterfaceSizes.map((size) => ({ value: String(size), label: interfaceSizeLabel(size) }))}
              onPick={(v) => save({ interfaceSize: Number(v) })}
            />
          </Row>
          <Row label="Version">
            <span class="white">{s.info?.version ?? ""}</span> <span class="muted">{s.info?.platform ?? ""}</span>
          </Row>
          {launcher && (
            <Row label="Updates">
              {offersLauncherInstall(s) ? (
                <button class="btn-green btn-compact" onClick={() => void installLauncherUpdate(page)}>
                  Install {update?.version ?? ""} and restart
                </button>
              ) : updatesThroughPackageManager(s) ? (
                <span class="yellow">{kThroughPackageManager}</span>
              ) : (
                <>
                  {update?.error ? <span class="red">{update.error}</span> : <span class="green">Up to date</span>}{" "}
                  <button class="link-btn yellow" onClick={() => void checkLauncher(page, false)}>
                    Check now
                  </button>
                </>
              )}
            </Row>
          )}
          <Row label="Server">
            <span class="muted small selectable">{serverAddress(s.info?.apiBase)}</span>
          </Row>
          {launcher && (
            <Row label="Client feed">
              <span class="muted small selectable">{s.info?.manifestUrl ?? ""}</span>
            </Row>
          )}
        </Panel>
      </div>
    </section>
  );
}
