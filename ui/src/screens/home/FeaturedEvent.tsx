import { serverAddress } from "../../shell/navIcons";
import { usePage, usePageState } from "../../shell/usePage";
import { eventView } from "./homeRules";
import "./home.css";

/** The home's featured event: its picture over the whole box and a row with its label, line and button. */
export function FeaturedEvent({ height }: { height?: number }) {
  const page = usePage();
  const { home, info } = usePageState();
  const view = eventView(home?.event ?? null, (path) => serverAddress(info?.apiBase ?? "", path));
  const follow = () => (view.link ? page.followLink(view.link) : page.go("/news"));
  return (
    <div
      class={`home-event ${height === undefined ? "home-event-fill" : "home-event-sized"}`}
      style={height === undefined ? undefined : { "--event-height": `${height}px` }}
    >
      <img class="home-event-art smooth" src={view.picture} alt={view.alt} />
      <div class="home-event-row">
        {view.label !== "" && <span class="home-event-label bold orange">{view.label}</span>}
        {view.subtitle !== "" && <span class="home-event-subtitle white">{view.subtitle}</span>}
        <button class="btn-green home-event-button" onClick={follow}>
          {view.button}
        </button>
      </div>
    </div>
  );
}
