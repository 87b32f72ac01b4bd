import { Dialog } from "../components/Dialog";
import { NavColumn } from "../components/NavColumn";
import { TitleBar } from "../components/TitleBar";
import { ToastLine } from "../components/Toast";
import { HomeScreen } from "../screens/home/HomeScreen";
import { HiscoresScreen } from "../screens/hiscores/HiscoresScreen";
import { FriendsScreen } from "../screens/friends/FriendsScreen";
import { NewsScreen } from "../screens/news/NewsScreen";
import { ContentPageScreen } from "../screens/content/ContentPageScreen";
import { LazyWikiScreen } from "../screens/wiki/LazyWikiScreen";
import { MarketScreen } from "../screens/market/MarketScreen";
import { VoteScreen } from "../screens/vote/VoteScreen";
import { Placeholder } from "../screens/Placeholder";
import { SignInScreen } from "../screens/signin/SignInScreen";
import { SettingsScreen } from "../screens/settings/SettingsScreen";
import { StoreScreen } from "../screens/store/StoreScreen";
import { ProductPicturesProvider } from "../screens/store/pictureContext";
import { LauncherOverlay } from "../screens/play/LauncherOverlay";
import { TokensScreen } from "../screens/tokens/TokensScreen";
import { LazyMyShopScreen } from "../screens/myshop/LazyMyShopScreen";
import { BondsScreen } from "../screens/bonds/BondsScreen";
import { PurchaseBanner } from "../screens/purchase/PurchaseBanner";
import { screenFor, type ScreenId } from "../shell/routes";
import { usePageState } from "../shell/usePage";
import "./App.css";

const kScreenTitles: Record<ScreenId, string> = {
  home: "Home",
  store: "Store",
  tokens: "Tokens",
  bonds: "Bonds",
  myShop: "My Shop",
  news: "News",
  market: "Market",
  settings: "Settings",
  wiki: "Wiki",
  page: "Page",
  hiscores: "Hiscores",
  vote: "Vote",
  friends: "Friends",
};

function Main({ route }: { route: string }) {
  const screen = screenFor(route);
  if (screen.id === "home") return <HomeScreen />;
  if (screen.id === "settings") return <SettingsScreen />;
  if (screen.id === "store") return <StoreScreen />;
  if (screen.id === "tokens") return <TokensScreen />;
  if (screen.id === "myShop") return <LazyMyShopScreen />;
  if (screen.id === "bonds") return <BondsScreen />;
  if (screen.id === "hiscores") return <HiscoresScreen />;
  if (screen.id === "friends") return <FriendsScreen />;
  if (screen.id === "news") return <NewsScreen />;
  if (screen.id === "page" && screen.slug !== undefined) return <ContentPageScreen slug={screen.slug} />;
  if (screen.id === "wiki" && screen.slug !== undefined) return <LazyWikiScreen slug={screen.slug} section={screen.section} />;
  if (screen.id === "market") return <MarketScreen />;
  if (screen.id === "vote") return <VoteScreen />;
  return <Placeholder title={kScreenTitles[screen.id]} />;
}

function Body() {
  const { booted, session, route } = usePageState();
  if (!booted) return <div class="loading orange">Loading...</div>;
  if (!session.signedIn) return <SignInScreen />;
  return (
    <div class="layout">
      <NavColumn />
      <main class="main">
        {route.startsWith("/store") && <PurchaseBanner />}
        <Main route={route} />
      </main>
    </div>
  );
}

export function App() {
  return (
    <div class="frame">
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
