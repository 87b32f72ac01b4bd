// Layout checks read from the drawn page.

/**
 * The header's pieces (title, the screen's own parts, each button on the right) that
 * overlap another or stick out of the header: empty when everything has its own room.
 */
export function headerClashes(page) {
  return page.evaluate(headerClashesInPage);
}

/** The same check run in the page itself (a driver's script may hold it as its text). */
export function headerClashesInPage() {
  {
    const header = document.querySelector(".header");
    if (!header) return ["no header"];
    const box = header.getBoundingClientRect();
    const pieces = [...header.querySelectorAll(":scope > .header-title, :scope > .header-extra > *, :scope > .header-right > *")];
    const name = (e) => `${e.className || e.tagName} "${e.textContent.trim().slice(0, 20)}"`;
    const rects = pieces.map((e) => [e, e.getBoundingClientRect()]);
    const clashes = [];
    for (const [e, r] of rects) {
      if (r.left < box.left - 1 || r.right > box.right + 1 || r.top < box.top - 1 || r.bottom > box.bottom + 1) clashes.push(`${name(e)} sticks out`);
    }
    for (let i = 0; i < rects.length; i++) {
      for (let j = i + 1; j < rects.length; j++) {
        const [a, ra] = rects[i];
        const [b, rb] = rects[j];
        if (a.contains(b) || b.contains(a)) continue;
        const overlap = Math.min(ra.right, rb.right) - Math.max(ra.left, rb.left) > 1 && Math.min(ra.bottom, rb.bottom) - Math.max(ra.top, rb.top) > 1;
        if (overlap) clashes.push(`${name(a)} overlaps ${name(b)}`);
      }
    }
    return clashes;
  }
}

/**
 * What is cut off: boxes that hide part of what they hold or scroll sideways, text out of
 * its box or out of the window, navigation entries hidden in the column.
 */
export function cutOff(page) {
  return page.evaluate(cutOffInPage);
}

/** The same check run in the page itself (a driver's script may hold it as its text). */
export function cutOffInPage() {
  const name = (el) => `${el.tagName.toLowerCase()}.${[...el.classList].join(".")} "${(el.textContent ?? "").trim().slice(0, 30)}"`;
  const cut = [];
  for (const el of document.querySelectorAll("body *")) {
    if (el.getClientRects().length === 0) continue;
    const style = getComputedStyle(el);
    if (style.textOverflow === "ellipsis" || el.tagName === "SELECT" || el.tagName === "INPUT") continue;
    // Hidden on purpose, for assistive technology only.
    if (el.clientWidth <= 1 && el.clientHeight <= 1) continue;
    // A box that scrolls sideways hides part of its width as well.
    const clipsX = style.overflowX !== "visible";
    const clipsY = style.overflowY === "hidden" || style.overflowY === "clip";
    if (clipsX && el.scrollWidth > el.clientWidth + 1) cut.push(`${name(el)} hides ${el.scrollWidth - el.clientWidth} px of its width`);
    if (clipsY && el.scrollHeight > el.clientHeight + 1) cut.push(`${name(el)} hides ${el.scrollHeight - el.clientHeight} px of its height`);
  }
  // Text wider than its own box runs over what stands beside it, or out of the window.
  const right = document.querySelector(".frame").getBoundingClientRect().right;
  for (const el of document.querySelectorAll("h1, h2, h3, p, .sd-title, .pc-title, .header-title")) {
    if (el.getClientRects().length === 0 || getComputedStyle(el).textOverflow === "ellipsis") continue;
    if (el.scrollWidth > el.clientWidth + 1) cut.push(`${name(el)} runs ${el.scrollWidth - el.clientWidth} px out of its box`);
    if (el.getBoundingClientRect().right > right + 1) cut.push(`${name(el)} runs out of the window`);
  }
  for (const sel of [".main", ".navcol", ".frame"]) {
    const el = document.querySelector(sel);
    if (el && el.scrollWidth > el.clientWidth + 1) cut.push(`${sel} scrolls sideways by ${el.scrollWidth - el.clientWidth} px`);
  }
  const nav = document.querySelector(".navcol");
  if (nav && nav.scrollHeight > nav.clientHeight + 1) cut.push(`the navigation hides ${nav.scrollHeight - nav.clientHeight} px of its entries`);
  return cut;
}
