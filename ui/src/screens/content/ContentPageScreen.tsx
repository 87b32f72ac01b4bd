import { useEffect } from "preact/hooks";
import { loadContentPage } from "../../actions/content";
import { HeaderBar } from "../../components/HeaderBar";
import { usePage, usePageState } from "../../shell/usePage";
import { ContentRows } from "./ContentRows";
import "./content.css";
import { Waiting } from "../../components/Waiting";

/** "/page/" + slug: the page's rows; its last answer shows at once on the next visit while the new one loads. */
export function ContentPageScreen({ slug }: { slug: string }) {
  const page = usePage();
  const load = usePageState().pages[slug];
  useEffect(() => {
    void loadContentPage(page, slug);
  }, [page, slug]);

  const title = load && "page" in load ? load.page.title || "Page" : "Page";
  return (
    <section class="screen content-screen">
      <HeaderBar title={title} />
      {load === undefined ? (
        <div class="panel screen-body">
          <Waiting />
        </div>
      ) : "page" in load ? (
        <ContentRows rows={load.page.rows} />
      ) : (
        <div class="panel screen-body content-missing">
          <p class={"missing" in load ? "muted" : "red"} role={"missing" in load ? undefined : "alert"}>{"missing" in load ? page.text("page.missing") : load.failed}</p>
          <button class="stone btn" onClick={() => page.go("/home")}>
            Back to Home
          </button>
        </div>
      )}
    </section>
  );
}
