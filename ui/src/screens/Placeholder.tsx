import { HeaderBar } from "../components/HeaderBar";
import "./placeholder.css";

/** Stands in for a screen that this build does not have yet. */
export function Placeholder({ title }: { title: string }) {
  return (
    <section class="screen">
      <HeaderBar title={title} />
      <div class="panel screen-body placeholder">
        <p class="muted">The {title} screen is on its way.</p>
      </div>
    </section>
  );
}
