import { itemIcon } from "../../actions/models";
import { usePage } from "../../shell/usePage";
import { TradingPostActivity } from "../market/TradingPostActivity";
import { PlayPanel } from "../play/PlayPanel";
import { CharacterCard } from "./CharacterCard";
import { FeaturedEvent } from "./FeaturedEvent";
import { FeaturedProducts } from "./FeaturedProducts";
import "./home.css";

/** The home of a server without a "home" content page: the featured event and products, the play panel, the character and the Trading Post. */
export function BuiltInHome() {
  const page = usePage();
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
        {/* The page's own icon of a traded item, cropped to its pixels, when the wiki has no picture of it. */}
        <TradingPostActivity pageIcon={(obj) => itemIcon(page, obj, true)} />
      </div>
    </div>
  );
}
