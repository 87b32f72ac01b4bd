import { usePageState } from "../shell/usePage";
import "./Toast.css";

export function ToastLine() {
  const { toast } = usePageState();
  if (!toast) return null;
  return (
    <div class="toast panel" role="status" key={toast.serial}>
      {toast.text}
    </div>
  );
}
