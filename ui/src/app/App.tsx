import { useLayoutEffect, useState } from "preact/hooks";
import { Dialog } from "../components/Dialog";
import { NavColumn } from "../components/NavColumn";
import { TitleBar } from "../components/TitleBar";
import { ToastLine } from "../components/Toast";
import { HomeScreen } from "../screens/home/HomeScreen";
import { LazyWikiScreen } from "../screens/wiki/LazyWikiScreen";
import { SignInScreen } from "../screens/signin/SignInScreen";
import { ProductPicturesProvider } from "../screens/store/pictureContext";
import { LauncherOverlay } from "../screens/play/LauncherOverlay";
import { LazyMyShopScreen } from "../screens/myshop/LazyMyShopScreen";
import { PurchaseBanner } from "../screens/purchase/PurchaseBanner";
import { applyInterfaceSize } from "../shell/interfaceSize";
import { screenFor } from "../shell/routes";
import { usePageState } from "../shell/usePage";
import { LazyScreen, ScreenCacheContext, type ScreenCache } from "./LazyScreen";
import "./App.css";

// Every screen but the home and sign-in comes in its own chunk when first opened.
const kScreens = {
  settings: () => import("../screens/settings/SettingsScreen").then((m) => m.SettingsScreen),
  store: () => import("../screens/store/StoreScreen").then((m) => m.StoreScreen),
  tokens: () => import("../screens/tokens/TokensScreen").then((m) => m.TokensScreen),
  bonds: () => import("../screens/bonds/BondsScreen").then((m) => m.BondsScreen),
  hiscores: () => import("../screens/hiscores/HiscoresScreen").then((m) => m.HiscoresScreen),
  friends: () => import("../screens/friends/FriendsScreen").then((m) => m.FriendsScreen),
  news: () => import("../screens/news/NewsScreen").then((m) => m.NewsScreen),
  page: () => import("../screens/content/ContentPageScreen").then((m) => m.ContentPageScreen),
  market: () => import("../screens/market/MarketScreen").then((m) => m.MarketScreen),
  vote: () => import("../screens/vote/VoteScreen").then((m) => m.VoteScreen),
} as const;

function Main({ route }: { route: string }) {
  const screen = screenFor(route);
  switch (screen.id) {
    case "home":
      return <HomeScreen />;
    case "settings":
      return <LazyScreen load={kScreens.settings} props={{}} />;
    case "store":
      return <LazyScreen load={kScreens.store} props={{}} />;
    case "tokens":
      return <LazyScreen load={kScreens.tokens} props={{}} />;
    case "myShop":
      return <LazyMyShopScreen />;
    case "bonds":
      return <LazyScreen load={kScreens.bonds} props={{}} />;
    case "hiscores":
      return <LazyScreen load={kScreens.hiscores} props={{}} />;
    case "friends":
      return <LazyScreen load={kScreens.friends} props={{}} />;
    case "news":
      return <LazyScreen load={kScreens.news} props={{}} />;
    case "page":
      return <LazyScreen load={kScreens.page} props={{ slug: screen.slug ?? "" }} />;
    case "wiki":
      return <LazyWikiScreen slug={screen.slug ?? "wiki"} section={screen.section} />;
    case "market":
      return <LazyScreen load={kScreens.market} props={{}} />;
    case "vote":
      return <LazyScreen load={kScreens.vote} props={{}} />;
  }
}

// Past the title bar and the navigation, to the screen itself (or the sign-in form).
function SkipLink() {
  return (
    <a
      class="skip-link stone"
      href="#content"
      onClick={(e) => {
        // The address fragment is the route: going to "#content" would leave the screen.
        e.preventDefault();
        document.getElementById("content")?.focus();
      }}
    >
      Skip to content
    </a>
  );
}

function Body() {
  const { booted, session, route } = usePageState();
  const [screens] = useState<ScreenCache>(() => new Map());
  if (!booted) return <div class="loading orange">Loading...</div>;
  if (!session.signedIn)
    return (
      <div id="content" class="signin-content" tabIndex={-1}>
        <SignInScreen />
      </div>
    );
  return (
    <div class="layout">
      <NavColumn />
      <main id="content" class="main" tabIndex={-1}>
        {route.startsWith("/store") && <PurchaseBanner />}
        <ScreenCacheContext.Provider value={screens}>
          <Main route={route} />
        </ScreenCacheContext.Provider>
      </main>
    </div>
  );
}

export function App() {
  const size = usePageState().settings.interfaceSize;
  // Before the first paint of a new size, so nothing is drawn once at the old one.
  useLayoutEffect(() => applyInterfaceSize(document.documentElement, size), [size]);
  return (
    <div class="frame">
      <SkipLink />
      <TitleBar />
      <div class="body">
        <ProductPicturesProvider>
          <Body />
        </ProductPicturesProvider>
      </div>
      <Dialog />
      <LauncherOverlay />
      <ToastLine />
    </div>
  );
}
