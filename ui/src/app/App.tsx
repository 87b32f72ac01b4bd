import type { ComponentChildren } from "preact";
import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { Dialog } from "../components/Dialog";
import { NavColumn } from "../components/NavColumn";
import { TitleBar } from "../components/TitleBar";
import { useRoomClasses, type RoomRule } from "../components/useRoomClasses";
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

// What the navigation and the screens lay themselves out by (besides the window's size,
// which a large interface size leaves the same): a short body, a narrow screen.
const kBodyRoom: readonly RoomRule[] = [
  { name: "room-short", holds: (r) => r.height > 0 && r.height <= 690 },
  { name: "room-shorter", holds: (r) => r.height > 0 && r.height <= 600 },
];
// The screen's width inside its padding (24 px).
const kMainRoom: readonly RoomRule[] = [{ name: "room-narrow", holds: (r) => r.width > 0 && r.width - 24 <= 800 }];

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

function ScreenArea({ children }: { children: ComponentChildren }) {
  const main = useRef<HTMLElement>(null);
  useRoomClasses(main, kMainRoom);
  return (
    <main ref={main} id="content" class="main" tabIndex={-1}>
      {children}
    </main>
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
      <ScreenArea>
        {route.startsWith("/store") && <PurchaseBanner />}
        <ScreenCacheContext.Provider value={screens}>
          <Main route={route} />
        </ScreenCacheContext.Provider>
      </ScreenArea>
    </div>
  );
}

export function App() {
  const size = usePageState().settings.interfaceSize;
  const body = useRef<HTMLDivElement>(null);
  useRoomClasses(body, kBodyRoom);
  // Before the first paint of a new size, so nothing is drawn once at the old one.
  useLayoutEffect(() => applyInterfaceSize(document.documentElement, size), [size]);
  return (
    <div class="frame">
      <SkipLink />
      <TitleBar />
      <div ref={body} class="body">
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
