// An article: crumbs, title, infobox, lead, contents, body, navigation boxes, the
// wiki's own box of groups and the footer.
import { Fragment, type ComponentChildren } from "preact";
import { hideContents } from "../../actions/wiki";
import type { ContentPage } from "../../api/contentCalls";
import { useReducedMotion } from "../../components/useReducedMotion";
import { usePage, usePageState } from "../../shell/usePage";
import { panelButtons, articleLayout, groupOf, kMainSlug, showsContents, topBlocks, type WikiSection } from "./structure";
import type { PanelBlock } from "../content/blocks";
import { infoboxParts } from "./infobox";
import { groupPicture } from "./pictures";
import { publishedDate } from "./dates";
import { TargetLink } from "./TargetLink";
import { WikiBlocks } from "./WikiBlocks";
import { WikiImage } from "./WikiPicture";
import { WikiLine, WikiText } from "./WikiText";
import { useWikiNav, wikiRoute } from "./wikiNav";
import "./wikiArticle.css";

function Infobox({ panel, title, keyword }: { panel: PanelBlock; title: string; keyword: string }) {
  const parts = infoboxParts(panel);
  return (
    <aside class="wk-infobox">
      <div class="wk-infobox-title">{title}</div>
      <div class="wk-infobox-picture">
        {parts.picture?.type === "image" ? <WikiImage block={parts.picture} fit="box" /> : <img class="pixel wk-keyword-picture" src={groupPicture(keyword)} alt="" />}
      </div>
      <div class="wk-infobox-caption">{parts.caption}</div>
      {parts.rows.length > 0 && (
        <table class="wk-infobox-rows">
          <tbody>
            {parts.rows.map((row, i) =>
              "full" in row ? (
                <tr key={i}>
                  <td colSpan={2} class="wk-infobox-full">
                    <WikiLine text={row.full} />
                  </td>
                </tr>
              ) : (
                <tr key={i}>
                  <th scope="row">
                    <WikiLine text={row.label} />
                  </th>
                  <td>
                    <WikiLine text={row.value} />
                  </td>
                </tr>
              ),
            )}
          </tbody>
        </table>
      )}
      {parts.others.length > 0 && (
        <div class="wk-infobox-more">
          <WikiBlocks blocks={parts.others} />
        </div>
      )}
    </aside>
  );
}

function Contents({ slug, sections }: { slug: string; sections: WikiSection[] }) {
  const still = useReducedMotion();
  const page = usePage();
  const hidden = usePageState().wiki.contentsHidden;
  return (
    <nav class="wk-toc" aria-label="Contents">
      <div class="wk-toc-head">
        <span class="wk-toc-title">Contents</span> [
        <button class="wk-toc-toggle" onClick={() => hideContents(page, !hidden)}>
          {hidden ? "show" : "hide"}
        </button>
        ]
      </div>
      {!hidden && (
        <ol>
          {sections.map((s) => (
            <li key={s.id}>
              <a
                class="wk-link"
                href={`#${wikiRoute(slug, s.id)}`}
                onClick={(e) => {
                  e.preventDefault();
                  document.getElementById(s.id)?.scrollIntoView({ behavior: still ? "auto" : "smooth", block: "start" });
                }}
              >
                {s.heading}
              </a>
            </li>
          ))}
        </ol>
      )}
    </nav>
  );
}

/** Links in a row, separated by " • ". */
export function Bulleted({ items }: { items: ComponentChildren[] }) {
  return (
    <>
      {items.map((child, i) => (
        <Fragment key={i}>
          {i > 0 && " • "}
          {child}
        </Fragment>
      ))}
    </>
  );
}

function NavBox({ panel }: { panel: PanelBlock }) {
  return (
    <table class="wk-navbox">
      <thead>
        <tr>
          <th>{panel.title || "See also"}</th>
        </tr>
      </thead>
      <tbody>
        <tr>
          <td>
            <Bulleted
              items={panelButtons(panel).map((b, i) => (
                <TargetLink key={i} target={b.target}>
                  {b.label}
                </TargetLink>
              ))}
            />
          </td>
        </tr>
      </tbody>
    </table>
  );
}

/** The wiki's own box: every group with its pages. */
export function GroupsBox() {
  const nav = useWikiNav();
  if (nav.groups.length === 0) return null;
  return (
    <table class="wk-navbox wk-groups-box">
      <thead>
        <tr>
          <th colSpan={2}>Vexmoor Wiki</th>
        </tr>
      </thead>
      <tbody>
        {nav.groups.map((g, i) => (
          <tr key={i}>
            <th scope="row">{g.title}</th>
            <td>
              <Bulleted
                items={g.items.map((item, j) => (
                  <TargetLink key={j} target={{ type: "page", value: item.slug }}>
                    {item.label}
                  </TargetLink>
                ))}
              />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function WikiFooter({ publishedAt }: { publishedAt: string | null }) {
  const date = publishedDate(publishedAt);
  return (
    <footer class="wk-footer">
      {date !== null && `This page was last published on ${date}. `}
      Written by the Vexmoor team.
    </footer>
  );
}

export function WikiArticle({ page }: { page: ContentPage }) {
  const nav = useWikiNav();
  const layout = articleLayout(topBlocks(page.rows));
  const title = layout.title ?? page.title;
  const group = groupOf(nav.groups, page.slug);
  return (
    <article class="wk-article">
      <nav class="wk-crumbs" aria-label="Crumbs">
        <a
          class="wk-link"
          href={`#${wikiRoute(kMainSlug)}`}
          onClick={(e) => {
            e.preventDefault();
            nav.open(wikiRoute(kMainSlug));
          }}
        >
          Main page
        </a>
        {group && ` › ${group.title}`}
        {` › ${title}`}
      </nav>
      <h1 class="wk-title">{title}</h1>
      <div class="wk-from">From the Vexmoor Wiki</div>
      <div class="wk-content">
        {layout.infobox && <Infobox panel={layout.infobox} title={title} keyword={group?.title ?? title} />}
        {layout.lead.map((b) => (
          <WikiText key={b.id} text={b.text} class="wk-lead" />
        ))}
        {showsContents(layout.sections) && <Contents slug={page.slug} sections={layout.sections} />}
        <WikiBlocks blocks={layout.body} />
        <div class="wk-boxes">
          {layout.navBoxes.map((panel, i) => (
            <NavBox key={`${i}:${panel.id}`} panel={panel} />
          ))}
          <GroupsBox />
        </div>
      </div>
      <WikiFooter publishedAt={page.publishedAt} />
    </article>
  );
}
