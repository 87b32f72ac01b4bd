// The player's web browser for a money checkout, as the launcher opens it through $BROWSER:
// Chromium shows the demo server's payment page and the player presses "Pay".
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
  const amount = (await page.locator(".amount").textContent())?.trim();
  await page.getByRole("button", { name: "Pay" }).click();
  await page.getByRole("heading", { name: "Payment received" }).waitFor({ timeout: 20_000 });
  say(`paid ${amount}`);
} catch (e) {
  say(`failed: ${e.message}`);
} finally {
  await browser.close();
}
