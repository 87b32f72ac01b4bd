import { TradingPostActivity } from "../market/TradingPostActivity";
import { PlayPanel } from "../play/PlayPanel";
import { CharacterCard } from "./CharacterCard";
import { FeaturedEvent } from "./FeaturedEvent";
import { FeaturedProducts } from "./FeaturedProducts";
import "./home.css";

/** The home of a server without a "home" content page: the featured event and products, the play panel, the character and the Trading Post. */
export function BuiltInHome() {
  return (
    <div class="home-grid">
      <div class="home-main" role="region" aria-label="Featured">
        <div class="panel home-event-panel">
          <FeaturedEvent />
        </div>
        <div class="panel home-featured-panel">
          <FeaturedProducts />
        </div>
      </div>
      <div class="home-side" role="region" aria-label="Play and news">
        <PlayPanel />
        <CharacterCard />
        <TradingPostActivity />
      </div>
    </div>
  );
}
