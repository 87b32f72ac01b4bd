import { HeaderBar } from "../../components/HeaderBar";
import { WorldStatus } from "../../components/WorldStatus";
import { usePage } from "../../shell/usePage";
import { PlayPanel } from "../play/PlayPanel";
import { CharacterCard } from "./CharacterCard";
import "./home.css";

export function HomeScreen() {
  const page = usePage();
  return (
    <section class="screen">
      <HeaderBar title={<WorldStatus />} />
      <div class="home-grid">
        <div class="home-side">
          <PlayPanel />
          <CharacterCard />
          <div class="panel news-panel">
            <h2 class="bold orange">{page.text("home.news_title")}</h2>
            <div class="slot news-empty muted">{page.text("home.news_empty")}</div>
          </div>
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
