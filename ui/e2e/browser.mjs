// Debian's Chromium driven by playwright-core; never a downloaded browser.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export const kChromium = process.env.CHROMIUM_PATH ?? "/usr/bin/chromium";

export function chromiumMissing() {
  return existsSync(kChromium) ? null : `Chromium not found at ${kChromium}`;
}

/** `args`: more Chromium flags, like the software WebGL of a test that draws in 3D. */
export async function launchBrowser({ args = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "vexmoor-ui-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium,
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      ...args,
    ],
    viewport: { width: 1280, height: 830 },
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
