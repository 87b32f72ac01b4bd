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
import { SignInScreen } from "../screens/signin/SignInScreen";
import { SettingsScreen } from "../screens/settings/SettingsScreen";
import { StoreScreen } from "../screens/store/StoreScreen";
import { ProductPicturesProvider } from "../screens/store/pictureContext";
import { LauncherOverlay } from "../screens/play/LauncherOverlay";
import { TokensScreen } from "../screens/tokens/TokensScreen";
import { LazyMyShopScreen } from "../screens/myshop/LazyMyShopScreen";
import { BondsScreen } from "../screens/bonds/BondsScreen";
import { PurchaseBanner } from "../screens/purchase/PurchaseBanner";
import { screenFor } from "../shell/routes";
import { usePageState } from "../shell/usePage";
import "./App.css";

function Main({ route }: { route: string }) {
  const screen = screenFor(route);
  switch (screen.id) {
    case "home":
      return <HomeScreen />;
    case "settings":
      return <SettingsScreen />;
    case "store":
      return <StoreScreen />;
    case "tokens":
      return <TokensScreen />;
    case "myShop":
      return <LazyMyShopScreen />;
    case "bonds":
      return <BondsScreen />;
    case "hiscores":
      return <HiscoresScreen />;
    case "friends":
      return <FriendsScreen />;
    case "news":
      return <NewsScreen />;
    case "page":
      return <ContentPageScreen slug={screen.slug ?? ""} />;
    case "wiki":
      return <LazyWikiScreen slug={screen.slug ?? "wiki"} section={screen.section} />;
    case "market":
      return <MarketScreen />;
    case "vote":
      return <VoteScreen />;
  }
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
