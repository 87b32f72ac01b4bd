import { usePageState } from "../shell/usePage";
import "./Toast.css";

/**
 * The live region stays in the page with or without a toast: a screen reader announces
 * what appears inside a region it already knows, not a region that arrives with its text.
 */
export function ToastLine() {
  const { toast } = usePageState();
  return (
    <div class="toast-live" role="status">
      {toast && (
        <div class="toast panel" key={toast.serial}>
          {toast.text}
        </div>
      )}
    </div>
  );
}
