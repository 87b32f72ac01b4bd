import { useRef, useState } from "preact/hooks";
import type { DialogOptions } from "../shell/state";
import { usePage, usePageState } from "../shell/usePage";
import { useModalFocus } from "./useModalFocus";
import "./Dialog.css";

function DialogPanel({ dialog }: { dialog: DialogOptions }) {
  const page = usePage();
  const [input, setInput] = useState(dialog.input?.value ?? "");
  const [picked, setPicked] = useState(dialog.pick?.value ?? null);
  const field = useRef<HTMLInputElement>(null);
  const panel = useRef<HTMLDivElement>(null);

  const confirm = () => {
    page.closeDialog();
    dialog.onConfirm?.(input, picked);
  };
  const cancel = () => {
    page.closeDialog();
    dialog.onCancel?.();
  };
  // Focus as the dialog is drawn, so the first keys typed land in the field (else on its
  // first button: a question starts on Cancel, so a held Enter never confirms it).
  useModalFocus(panel, dialog.onConfirm ? cancel : () => page.closeDialog(), field);
  const pick = dialog.pick;
  const body = pick?.body && picked !== null ? pick.body(picked) : dialog.body;
  const single = pick && pick.options.length === 1 ? pick.options[0] : undefined;

  return (
    <div class="backdrop" onPointerDown={(e) => e.target === e.currentTarget && cancel()}>
      <div ref={panel} tabIndex={-1} class="panel dialog" role="dialog" aria-modal="true" aria-label={dialog.title} aria-describedby="dialog-body">
        <h2 class="dialog-title bold orange">{dialog.title}</h2>
        {pick && (
          <label class="dialog-pick">
            <span class="muted">{pick.label}</span>
            {pick.options.length > 1 ? (
              <select class="slot select" value={picked ?? ""} onChange={(e) => setPicked(e.currentTarget.value)}>
                {pick.options.map((o) => (
                  <option key={o.value} value={o.value}>
                    {o.label}
                  </option>
                ))}
              </select>
            ) : (
              <span class="white">{single ? single.label : "—"}</span>
            )}
          </label>
        )}
        {/* One dialog at a time, so one id: the question is read with the title as the dialog opens. */}
        <p class="dialog-body white" id="dialog-body">
          {body}
        </p>
        {dialog.code && <div class="dialog-code yellow selectable">{dialog.code}</div>}
        {dialog.input && (
          <input
            ref={field}
            class="slot field"
            value={input}
            placeholder={dialog.input.placeholder}
            maxLength={dialog.input.maxLength ?? 12}
            onInput={(e) => setInput(e.currentTarget.value)}
            onKeyDown={(e) => e.key === "Enter" && confirm()}
          />
        )}
        <div class="dialog-buttons">
          {dialog.onConfirm ? (
            <>
              <button class="stone btn" onClick={cancel}>
                {dialog.cancel ?? "Cancel"}
              </button>
              <button class={dialog.danger ? "stone btn danger" : "btn-green"} onClick={confirm}>
                {dialog.confirm ?? "OK"}
              </button>
            </>
          ) : (
            <button class="btn-green" onClick={() => page.closeDialog()}>
              OK
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

export function Dialog() {
  const { dialog } = usePageState();
  return dialog ? <DialogPanel dialog={dialog} key={dialog} /> : null;
}
