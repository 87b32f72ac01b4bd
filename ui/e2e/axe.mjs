// axe-core run inside a Playwright page: the WCAG 2.1 A and AA rules on what the page
// shows now. The script comes from the package in the page's dev dependencies.
import { createRequire } from "node:module";

const kAxeScript = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const kTags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
/** The impacts that fail a check; the others are listed and let pass. */
export const kBlocking = new Set(["serious", "critical"]);

/** Runs axe on the page as it is; a reload loses the script, so it is added when missing. */
export async function axeViolations(page) {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: kAxeScript });
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: tags }, resultTypes: ["violations"] });
    return result.violations.map((v) => ({
      id: v.id,
      impact: v.impact,
      help: v.help,
      nodes: v.nodes.map((n) => ({ target: n.target.join(" "), summary: n.failureSummary ?? "" })),
    }));
  }, kTags);
}

/** One line per node, with its screen: "store / color-contrast (serious) .pc-price: Fix ...". */
export function describeViolations(screen, violations) {
  return violations.flatMap((v) => v.nodes.map((n) => `${screen} / ${v.id} (${v.impact}) ${n.target}: ${n.summary.replace(/\s+/g, " ").trim()}`));
}

/**
 * The endless CSS animations still running while the system asks for reduced motion,
 * as "name on .class" lines; the page's motion preference is put back afterwards.
 */
export async function motionInReducedMotion(page) {
  await page.emulateMedia({ reducedMotion: "reduce" });
  try {
    return await page.evaluate(() =>
      document
        .getAnimations()
        .filter((a) => a.playState === "running" && a.effect?.getTiming().iterations === Infinity)
        .map((a) => `${a.animationName ?? "animation"} on ${a.effect?.target?.className || a.effect?.target?.tagName}`),
    );
  } finally {
    await page.emulateMedia({ reducedMotion: "no-preference" });
  }
}

/** The serious and critical findings on the page as it is, one line each. */
export async function blockingViolations(page, screen) {
  return describeViolations(screen, (await axeViolations(page)).filter((v) => kBlocking.has(v.impact)));
}
