import { HeaderBar } from "../../components/HeaderBar";
import { WorldStatus } from "../../components/WorldStatus";
import { PlayPanel } from "./PlayPanel";

export function HomeScreen() {
  return (
    <section class="screen">
      <HeaderBar title={<WorldStatus />} />
      <div class="home-grid">
        <div class="home-side">
          <PlayPanel />
        </div>
        <div class="home-main panel">
          <img class="home-art pixel" src="/assets/art/featured-zombies.png" alt="" />
          <div class="home-caption">
            <span class="orange bold">Featured</span>
            <span class="muted">News and events appear here.</span>
          </div>
        </div>
      </div>
    </section>
  );
}
