// The player's web browser for the Discord sign-in, as the launcher opens it through
// $BROWSER: Chromium shows the authorize page and the player presses "Authorize".
// Writes what happened to $VEXMOOR_TEST_BROWSER_LOG (the launcher starts it detached).
import { appendFileSync } from "node:fs";
import { launchBrowser } from "../../ui/e2e/browser.mjs";

const say = (line) => process.env.VEXMOOR_TEST_BROWSER_LOG && appendFileSync(process.env.VEXMOOR_TEST_BROWSER_LOG, line + "\n");
const url = process.argv[2];
say(`opened ${url}`);
const browser = await launchBrowser();
try {
  const page = await browser.context.newPage();
  await page.goto(url);
  await page.getByRole("button", { name: "Authorize" }).click();
  await page.waitForURL(/^http:\/\/127\.0\.0\.1:\d+\//, { timeout: 20_000 });
  say(`came back to ${new URL(page.url()).origin}${new URL(page.url()).pathname}: ${(await page.textContent("body"))?.trim().slice(0, 200)}`);
} catch (e) {
  say(`failed: ${e.message}`);
} finally {
  await browser.close();
}
