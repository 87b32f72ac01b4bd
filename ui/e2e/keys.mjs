// Keyboard helpers for page tests: Tab until the focus is where a player wants it, the
// focused control described for a failure, and whether its focus ring is drawn.

/** What has the focus, for a failure's message. */
export function focusedName(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return "(nothing)";
    const label = (el.getAttribute("aria-label") ?? el.getAttribute("placeholder") ?? el.textContent ?? "").trim().replace(/\s+/g, " ");
    return `${el.tagName.toLowerCase()}${el.className ? "." + [...el.classList].join(".") : ""} "${label.slice(0, 40)}"`;
  });
}

/**
 * Presses Tab (or Shift + Tab) until `isThere` holds in the page for the focused element;
 * fails with the road the focus took.
 */
export async function tabTo(page, what, isThere, { back = false, limit = 60 } = {}) {
  const road = [];
  for (let i = 0; i < limit; i += 1) {
    await page.keyboard.press(back ? "Shift+Tab" : "Tab");
    road.push(await focusedName(page));
    if (await page.evaluate(isThere)) return;
  }
  throw new Error(`${back ? "Shift + Tab" : "Tab"} never reached ${what}; the focus went ${road.join(" → ")}`);
}

/** The focused control shows a ring of its own: an outline at least 2 px wide, not a tint. */
export function ringShown(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!el || !el.matches(":focus-visible")) return false;
    const style = getComputedStyle(el);
    return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2;
  });
}

/**
 * Every control that Tab stops at, in the order of the document, as a list of names; and
 * the order Tab really visits them in, from the first to where it comes round again.
 */
export async function tabRound(page, limit = 200) {
  const tabbable = await page.evaluate(() => {
    const all = [...document.querySelectorAll("a[href], button, input, select, textarea, [tabindex]")];
    const shown = all.filter((el) => {
      if (el.disabled || el.tabIndex < 0 || el.closest("[inert]")) return false;
      const style = getComputedStyle(el);
      return style.visibility !== "hidden" && el.getClientRects().length > 0;
    });
    shown.forEach((el, i) => (el.dataset.tabOrder = String(i)));
    return shown.length;
  });
  await page.evaluate(() => document.activeElement instanceof HTMLElement && document.activeElement.blur());
  const visited = [];
  for (let i = 0; i < limit; i += 1) {
    await page.keyboard.press("Tab");
    const at = await page.evaluate(() => {
      const el = document.activeElement;
      if (!el || el === document.body) return null;
      // -1: a control that was not there when the round began.
      return Number(el.dataset?.tabOrder ?? -1);
    });
    if (at === null) {
      // Past the last control the focus leaves the page; the next Tab comes round to the first.
      if (visited.length > 0) break;
      continue;
    }
    if (visited.length > 0 && at === visited[0]) break;
    visited.push(at);
  }
  return { tabbable, visited };
}
