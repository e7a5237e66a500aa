// Loads the board page in Debian's headless Chromium at each width given and
// measures it: prints one line per finding ("ok WIDTH ..." or "fault WIDTH ...")
// and exits 1 when a fault was found. Usage: node board-layout.mjs URL SHOTS_DIR WIDTH...
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, shots, ...widths] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), 'tolvik-chromium-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});
let faults = 0;
try {
  for (const width of widths.map(Number)) {
    const page = await browser.newPage();
    await page.setViewport({ width, height: 800 });
    await page.goto(url, { waitUntil: 'load' });
    const report = await page.evaluate(() => {
      const found = [];
      const box = (element) => element.getBoundingClientRect();
      const rows = [...document.querySelectorAll('tbody tr')];
      const lineHeight = parseFloat(getComputedStyle(document.querySelector('td.rank')).lineHeight);
      if (document.documentElement.scrollWidth > window.innerWidth)
        found.push(`the page is ${document.documentElement.scrollWidth} px wide`);
      rows.forEach((row, index) => {
        const rowBox = box(row);
        const rank = row.querySelector('td.rank').textContent;
        if (index + 1 < rows.length && rowBox.bottom > box(rows[index + 1]).top + 0.5)
          found.push(`row ${rank} overlaps the next`);
        for (const cell of row.querySelectorAll('td')) {
          if (getComputedStyle(cell).display === 'none')
            continue;
          const cellBox = box(cell);
          if (cellBox.left < rowBox.left - 0.5 || cellBox.right > rowBox.right + 0.5 || cellBox.top < rowBox.top - 0.5
            || cellBox.bottom > rowBox.bottom + 0.5)
            found.push(`a ${cell.className} cell of row ${rank} is outside its row`);
          if (getComputedStyle(cell).overflow !== 'hidden' && cell.scrollWidth > cell.clientWidth)
            found.push(`the ${cell.className} cell of row ${rank} overflows`);
        }
        const score = row.querySelector('td.score');
        const range = document.createRange();
        range.selectNodeContents(score);
        const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
        if (lines !== 1 || score.scrollWidth > score.clientWidth)
          found.push(`the score of row ${rank} takes ${lines} lines and ${score.scrollWidth}/${score.clientWidth} px`);
        const name = row.querySelector('td.name');
        if (name.textContent.trim() === '')
          found.push(`row ${rank} has no name shown`);
        // A name (with the date under it on a phone) takes its own lines, no more.
        if (rowBox.height > 3.2 * lineHeight)
          found.push(`row ${rank} is ${Math.round(rowBox.height)} px tall`);
      });
      return { found, rows: rows.length };
    });
    for (const fault of report.found)
      console.log(`fault ${width} ${fault}`);
    faults += report.found.length;
    console.log(`ok ${width} ${report.rows} rows measured`);
    if (shots)
      await page.screenshot({ path: join(shots, `board-${width}.png`), fullPage: true });
    await page.close();
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(faults ? 1 : 0);
