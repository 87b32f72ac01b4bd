// The main page: the welcome header with the wiki's numbers, then the page's rows,
// whose panels become cards (navigation boxes list their articles in two columns).
import type { ContentPage } from "../../api/contentCalls";
import { groupNumber } from "../../shell/format";
import { panelBlocks, type Block, type PanelBlock } from "../content/blocks";
import { columnStyle } from "../content/rows";
import { SafeBlock } from "../content/BlockView";
import { publishedDate } from "./dates";
import { mainLayout } from "./mainLayout";
import { groupPicture } from "./pictures";
import { articleCount, firstPicture, isNavBox, panelButtons, sectionId } from "./structure";
import { TargetLink } from "./TargetLink";
import { WikiBlocks } from "./WikiBlocks";
import { WikiFooter } from "./WikiArticle";
import { WikiImage } from "./WikiPicture";
import { WikiText } from "./WikiText";
import { useWikiNav } from "./wikiNav";
import "./wikiMain.css";

const kCardTop = 150;

function Card({ panel }: { panel: PanelBlock }) {
  const blocks = panelBlocks(panel);
  const picture = firstPicture(blocks);
  const navBox = isNavBox(panel);
  const links = navBox ? panelButtons(panel) : [];
  return (
    <section class="wk-card">
      <div class="wk-card-top">
        {picture ? <WikiImage block={picture} fit="top" height={kCardTop} /> : <img class="pixel wk-card-keyword" src={groupPicture(panel.title)} alt="" />}
      </div>
      <div class="wk-card-body">
        <div class="wk-card-kicker">{navBox ? `${links.length}${links.length === 1 ? " article" : " articles"}` : "Vexmoor Wiki"}</div>
        {panel.title !== "" && (
          <h2 class="wk-card-title" id={sectionId(panel.id)}>
            {panel.title}
          </h2>
        )}
        {navBox ? (
          <ul class="wk-card-links">
            {links.map((b, i) => (
              <li key={i}>
                <TargetLink target={b.target}>{b.label}</TargetLink>
              </li>
            ))}
          </ul>
        ) : (
          <WikiBlocks blocks={blocks.filter((b) => b !== picture)} />
        )}
      </div>
    </section>
  );
}

function MainBlock({ block }: { block: Block }) {
  return block.type === "panel" ? <Card panel={block} /> : <WikiBlocks blocks={[block]} />;
}

export function WikiMainPage({ page }: { page: ContentPage }) {
  const nav = useWikiNav();
  const layout = mainLayout(page.rows, page.title);
  const articles = articleCount(nav.groups);
  const date = publishedDate(page.publishedAt);
  return (
    <article class="wk-article wk-main-page">
      <header class="wk-welcome">
        <h1 class="wk-title">{layout.welcome}</h1>
        {layout.intro.map((b) => (
          <WikiText key={b.id} text={b.text} class="wk-lead" />
        ))}
        {articles > 0 && (
          <dl class="wk-stats">
            <div>
              <dt>Number of articles:</dt> <dd>{groupNumber(articles)}</dd>
            </div>
            <div>
              <dt>Number of groups:</dt> <dd>{groupNumber(nav.groups.length)}</dd>
            </div>
            {date !== null && (
              <div>
                <dt>Last published:</dt> <dd>{date}</dd>
              </div>
            )}
          </dl>
        )}
      </header>
      <div class="wk-main-rows">
        {layout.rows.map((row) => (
          <div key={row.id} class="wk-main-row">
            {row.columns.map((column, i) => (
              <div key={i} class="wk-main-col" style={columnStyle(column.share)}>
                {column.blocks.map((block, j) => (
                  <SafeBlock key={`${j}:${block.id}`}>
                    <MainBlock block={block} />
                  </SafeBlock>
                ))}
              </div>
            ))}
          </div>
        ))}
      </div>
      <WikiFooter publishedAt={page.publishedAt} />
    </article>
  );
}
