import { describe, expect, it } from "vitest";
import { newsList } from "../../api/contentCalls";
import { articleByline, chosenNews, newsRoute } from "./news";

const news = newsList([
  { id: 12, title: "Frostfall", body: "", timestamp: "2026-12-13T18:00:00Z", author: "Maren" },
  { title: "No id", body: "", timestamp: "2026-12-10 09:15" },
  { id: "x7", title: "Text id", body: "", timestamp: "yesterday" },
]);

describe("the news screen's item", () => {
  it.each<[string | undefined, string]>([
    ["12", "Frostfall"],
    ["x7", "Text id"],
    ["2026-12-10 09:15", "No id"],
    ["999", "Frostfall"],
    [undefined, "Frostfall"],
  ])("for the route's id %j is %s", (id, title) => {
    expect(chosenNews(news, id)?.title).toBe(title);
  });

  it("is none without news", () => {
    expect(chosenNews([], "12")).toBeNull();
  });

  it("is reached by its id, or its timestamp, in the route", () => {
    expect(news.map(newsRoute)).toEqual(["/news/12", "/news/2026-12-10%2009%3A15", "/news/x7"]);
  });

  it("has a byline of the full British date and the author when there is one", () => {
    expect(news.map((n) => articleByline(n, "UTC"))).toEqual(["13 December 2026 · Maren", "10 December 2026", "yesterday"]);
  });
});
