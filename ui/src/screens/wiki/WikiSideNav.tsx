// The side navigation: the logo, the portlet "Navigation", one portlet per group with
// its pages, and the way back to the launcher.
import type { ComponentChildren } from "preact";
import { usePage, usePageState } from "../../shell/usePage";
import { groupPicture } from "./pictures";
import { articleCount, kMainSlug, randomPage } from "./structure";
import { useWikiNav, wikiRoute } from "./wikiNav";

function Portlet({ title, picture, children }: { title: string; picture?: string; children: ComponentChildren }) {
  return (
    <nav class="wk-portlet" aria-label={title}>
      <h3 class="wk-portlet-title">
        {picture && <img class="pixel" src={picture} alt="" />}
        {title}
      </h3>
      <ul>{children}</ul>
    </nav>
  );
}

function NavLink({ route, current = false, children }: { route: string; current?: boolean; children: ComponentChildren }) {
  const nav = useWikiNav();
  return (
    <li>
      <a
        class={`wk-link${current ? " current" : ""}`}
        href={`#${route}`}
        aria-current={current ? "page" : undefined}
        onClick={(e) => {
          e.preventDefault();
          nav.open(route);
        }}
      >
        {children}
      </a>
    </li>
  );
}

export function WikiSideNav() {
  const page = usePage();
  const nav = useWikiNav();
  const { pages } = usePageState();
  const titleOf = (slug: string, label: string) => {
    const load = pages[slug];
    return (load && "page" in load && load.page.title) || label;
  };
  const random = () => {
    const slug = randomPage(nav.groups, nav.slug);
    if (slug !== null) nav.open(wikiRoute(slug));
  };
  return (
    <div class="wk-side">
      <a
        class="wk-logo"
        href={`#${wikiRoute(kMainSlug)}`}
        onClick={(e) => {
          e.preventDefault();
          nav.open(wikiRoute(kMainSlug));
        }}
      >
        <img class="pixel" src="/assets/art/logo.png" alt="Vexmoor" />
        <span class="wk-logo-word">Wiki</span>
      </a>
      <Portlet title="Navigation">
        <NavLink route={wikiRoute(kMainSlug)} current={nav.slug === kMainSlug}>
          Main page
        </NavLink>
        {articleCount(nav.groups) > 1 && (
          <li>
            <button class="wk-link wk-link-button" onClick={random}>
              Random page
            </button>
          </li>
        )}
      </Portlet>
      {nav.groups.map((g, i) => (
        <Portlet key={i} title={g.title} picture={groupPicture(g.title)}>
          {g.items.map((item, j) => (
            <NavLink key={j} route={wikiRoute(item.slug)} current={item.slug === nav.slug}>
              {titleOf(item.slug, item.label)}
            </NavLink>
          ))}
        </Portlet>
      ))}
      <Portlet title="Vexmoor">
        <li>
          <a
            class="wk-link"
            href="#/home"
            onClick={(e) => {
              e.preventDefault();
              page.go("/home");
            }}
          >
            Back to the launcher
          </a>
        </li>
      </Portlet>
    </div>
  );
}
