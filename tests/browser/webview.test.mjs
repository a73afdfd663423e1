// Drives `platefin-workbench serve` in headless Chromium (the distribution's `chromium`) the way
// a person would: the index, a page, a tab click, an entry kept across a reload, a plot, and
// every built page of the index.
//
//   PLATEFIN_WORKBENCH   the program (default: build/debug/tools/workbench/platefin-workbench)
//   PLATEFIN_ARTIFACTS   where the screenshots go (default: the program's build folder/browser)
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const program = process.env.PLATEFIN_WORKBENCH ||
    path.join(root, 'build', 'debug', 'tools', 'workbench', 'platefin-workbench');
const artifacts = process.env.PLATEFIN_ARTIFACTS ||
    path.join(path.dirname(program), '..', '..', 'browser');
const kStep = 30000;  // the longest any one step may take (a first start of Chromium is slow)

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

let server;
let address;
let context;
let userDataDir;

before(async () => {
  assert.ok(fs.existsSync(program), `no workbench at ${program}: build it first`);
  server = spawn(program, ['serve', '--port', '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the server printed no address')), kStep);
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match[0]);
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  const executablePath = findOnPath('chromium');
  assert.ok(executablePath, 'no chromium on PATH (scripts/bootstrap installs it)');
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'platefin-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  context = await chromium.launchPersistentContext(userDataDir, {
    executablePath, headless: true, args, viewport: {width: 1400, height: 900}, timeout: 2 * kStep,
  });
  context.setDefaultTimeout(kStep);
  fs.mkdirSync(path.join(artifacts, 'pages'), {recursive: true});
});

after(async () => {
  if (context) await context.close();
  if (server) server.kill('SIGTERM');
  if (userDataDir) fs.rmSync(userDataDir, {recursive: true, force: true});
});

// Waits until every action the page's script sent has been answered.
async function settled(page) {
  await page.waitForFunction(() => !document.body.dataset.busy);
}

// A page that may have been opened (and offered the window's size) before.
async function showPage(page, name) {
  await page.goto(address + 'page/' + name);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  await settled(page);
}

// Opens a page as a user does: the address, then the script opens the page and offers the
// window's size once, as a host window would.
async function openPage(page, name) {
  await page.goto(address + 'page/' + name);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  await page.waitForSelector('.surface');
  await settled(page);
}

// The developer panel is closed until the user opens it.
async function openDeveloperPanel(page) {
  await page.click('#dev > summary');
  await page.waitForFunction(() => document.getElementById('dev').dataset.shown === 'true' &&
      document.body.dataset.ready === 'true');
  await page.waitForSelector('#dev[open] #dev-body .action.last');
  await settled(page);
}

test('the index is a navigator: plain titles, the streams with their pages, the statuses',
    async () => {
      const page = await context.newPage();
      await page.goto(address);
      const caseFile = await (await page.request.get(address + 'case.json')).json();
      const streams = caseFile.streams;
      // 31 pages once, the two per-stream pages once per stream.
      assert.equal(await page.locator('li[data-page]').count(), 31 + 2 * streams);
      assert.equal(await page.locator('li[data-page^="frmApl"]').count(), 2 * streams);
      assert.equal(await page.locator('li[data-page="frmPlaGeneral"] a').textContent(),
          'General geometry');
      assert.equal(await page.locator('.stream-name').count(), streams);
      // No internal names are shown.
      assert.doesNotMatch(await page.locator('nav.navigator').innerText(), /frm[A-Z]/);
      await page.screenshot({path: path.join(artifacts, 'index.png'), fullPage: true});
      await page.close();
    });

test('frmPlaGeneral: a tab click shows the layer-pattern grid; an entry survives a reload',
    async () => {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      await openPage(page, 'frmPlaGeneral');
      await openDeveloperPanel(page);

      await page.click('button.tab[data-value="1"]');
      await settled(page);
      const grid = page.locator('.ctl.grid[data-control="QELSpread1(1)"]');
      await grid.waitFor();
      assert.match(await grid.textContent(), /Layer pattern/);
      // A spread's cells are inputs: the pattern lines are their values.
      const cells = await grid.locator('input[data-act="cell"]').evaluateAll(
          (all) => all.map((input) => input.value));
      assert.deepEqual(cells, ['ABACABABACAB', 'ABACABABACAB']);
      assert.match(await page.locator('#side .trace-lines').first().textContent(),
          /Control\(frmPlaGeneral\.tabPlaGeneral\)\.SetTab\(1\)/);
      await page.screenshot({path: path.join(artifacts, 'frmPlaGeneral-tab1.png')});

      await page.click('button.tab[data-value="0"]');
      await settled(page);
      const edit = page.locator('input[data-control="QELEdit1(0)"]');
      await edit.fill('4');
      await edit.press('Tab');
      await settled(page);
      assert.match(await page.locator('#side .trace-lines').first().textContent(),
          /Scalar\(Exch_NumParallel\)\.SetValue\("", 4\)/);

      await page.reload();
      await page.waitForFunction(() => document.body.dataset.ready === 'true');
      await settled(page);
      assert.equal(await page.locator('input[data-control="QELEdit1(0)"]').inputValue(), '4');
      assert.deepEqual(errors, []);
      await page.close();
    });

test('"abc" in a length is refused at the field with the reason, and the case keeps its value',
    async () => {
      const page = await context.newPage();
      const coreLength = async () => (await (await page.request.get(address + 'case.json'))
          .json()).scalars.Exch_CoreLength.value;
      const before = await coreLength();
      await showPage(page, 'frmPlaGeneral');
      const field = () => page.locator('.ctl[data-control="QELPQEdit1(0)"]');
      const input = () => field().locator('input');
      await input().fill('abc');
      await input().press('Enter');
      await input().press('Tab');
      await settled(page);
      assert.match(await field().getAttribute('class'), /\brefused\b/);
      assert.equal(await input().getAttribute('aria-invalid'), 'true');
      assert.equal(await field().locator('.refusal').textContent(), 'Core length must be a number');
      assert.equal(await input().inputValue(), 'abc');  // kept for the user to correct
      assert.equal(await coreLength(), before);
      await page.screenshot({path: path.join(artifacts, 'frmPlaGeneral-refused.png')});

      // The entry stays across another action and a reload, until a value the case takes.
      await page.click('button.tab[data-value="1"]');
      await settled(page);
      await page.click('button.tab[data-value="0"]');
      await settled(page);
      assert.equal(await input().inputValue(), 'abc');
      await input().fill('-3');
      await input().press('Tab');
      await settled(page);
      assert.equal(await field().locator('.refusal').textContent(),
          'Core length must be at least 0 m');
      await input().fill('5.2');
      await input().press('Tab');
      await settled(page);
      assert.equal(await field().locator('.refusal').count(), 0);
      assert.equal(await coreLength(), 5.2);
      await page.close();
    });

test('enumerations are drop-downs in grids: the entry chosen goes to the case as its value',
    async () => {
      const page = await context.newPage();
      await openPage(page, 'frmPlaFins');
      const cell = page.locator('select[data-act="cell"][data-name="Fin_Type"][data-index="2,1,1"]');
      assert.deepEqual(await cell.locator('option').allTextContents(),
          ['Plain', 'Perforated', 'Serrated', 'Wavy']);
      await cell.selectOption({label: 'Perforated'});
      await settled(page);
      const caseFile = await (await page.request.get(address + 'case.json')).json();
      assert.equal(caseFile.input_variables.Fin_Type.values[1], 2);
      await page.close();
    });

test('frmPlaOutThermalPerformance draws one point per calculation point', async () => {
  const page = await context.newPage();
  const caseFile = await (await page.request.get(address + 'case.json')).json();
  const points = caseFile.result_variables.Point_DistanceFromA.values.length;
  assert.ok(points > 1);

  await openPage(page, 'frmPlaOutThermalPerformance');
  await page.click('button.tab:has-text("Temperature Graphs")');
  await settled(page);
  const series = page.locator('.ctl.plot[data-control="PlateFinTempPlots1"] svg g.series');
  await series.first().waitFor();
  assert.ok(await series.count() >= 2);
  for (const count of await series.evaluateAll(
      (all) => all.map((g) => g.querySelectorAll('circle.point').length))) {
    assert.equal(count, points);
  }
  await page.screenshot({path: path.join(artifacts, 'frmPlaOutThermalPerformance-graphs.png')});
  await page.close();
});

test('the browser window offers its size to the page, as a host window would', async () => {
  const page = await context.newPage();
  await openPage(page, 'frmPlaOutExchangerDiagram');
  await openDeveloperPanel(page);
  const offered = async () => {
    const title = await page.locator('#side .action.last h3').textContent();
    const match = /^Resize ([0-9.]+) x ([0-9.]+)$/.exec(title);
    assert.ok(match, title);
    return [Number(match[1]), Number(match[2])];
  };
  const [w1, h1] = await offered();
  const before = await page.evaluate(() => Number(document.body.dataset.actions));
  await page.setViewportSize({width: 1800, height: 1100});
  await page.waitForFunction((n) => Number(document.body.dataset.actions) > n, before);
  await settled(page);
  const [w2, h2] = await offered();
  // 15 twips a pixel: 400 more pixels across and 200 more down.
  assert.equal(w2 - w1, 400 * 15);
  assert.equal(h2 - h1, 200 * 15);
  const surface = await page.locator('.surface').getAttribute('data-w');
  assert.ok(Number(surface) * 15 >= w2 - 15, `surface ${surface} px for ${w2} twips`);
  await page.close();
});

// Presses Tab until the field of that control has the focus (at most 60 times).
async function tabTo(page, control) {
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press('Tab');
    const at = await page.evaluate(() => document.activeElement &&
        document.activeElement.dataset ? document.activeElement.dataset.control : null);
    if (at === control) return;
  }
  assert.fail(`Tab never reached ${control}`);
}

test('three fields of frmPlaGeneral entered with the keyboard only reach the case', async () => {
  const page = await context.newPage();
  await openPage(page, 'frmPlaGeneral');
  await page.click('button.tab[data-value="0"]');
  await settled(page);
  await page.locator('body').focus();
  await tabTo(page, 'QELPQEdit1(0)');
  // Typed at the speed of a keyboard: the redraw of each entry must not lose the next.
  await page.keyboard.type('5.1');
  await page.keyboard.press('Tab');
  await page.keyboard.type('1.1');
  await page.keyboard.press('Tab');
  await page.keyboard.type('0.25');
  await page.keyboard.press('Enter');
  await settled(page);
  // Focus stays where the keyboard left it.
  assert.equal(await page.evaluate(() => document.activeElement.dataset.control), 'QELPQEdit1(2)');
  const caseFile = await (await page.request.get(address + 'case.json')).json();
  assert.equal(caseFile.scalars.Exch_CoreLength.value, 5.1);
  const width = Object.entries(caseFile.scalars).find(([, v]) => v.caption === 'Core width');
  const height = Object.entries(caseFile.scalars).find(([, v]) => v.caption === 'Stack height');
  assert.equal(width[1].value, 1.1);
  assert.equal(height[1].value, 0.25);
  // A caption is the label of its field.
  assert.equal(await page.getByLabel('Core length').getAttribute('data-control'), 'QELPQEdit1(0)');
  // The arrow keys walk the tab strip.
  await page.locator('button.tab.current').focus();
  await page.keyboard.press('ArrowRight');
  await settled(page);
  assert.equal(await page.locator('button.tab.current').getAttribute('data-value'), '1');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.value), '1');
  await page.close();
});

// Waits for the dialog the module asks for, and gives its text.
async function dialogText(page) {
  await page.waitForSelector('dialog#dialog[open]');
  return page.locator('dialog#dialog').innerText();
}

test('the tabs the module hides are not shown; unavailable ones are greyed', async () => {
  const page = await context.newPage();
  await openPage(page, 'frmAplComp2');
  const tabs = await page.locator('button.tab').evaluateAll(
      (all) => all.map((t) => t.textContent));
  assert.deepEqual(tabs, ['Composition', 'Property Method', 'Advanced Options']);
  await openPage(page, 'frmAplComp1');
  assert.equal(await page.locator('button.tab.unavailable').count(), 3);
  assert.equal(await page.locator('button.tab:has-text("Advanced Options")').count(), 0);
  await page.close();
});

test('Delete Row deletes the row selected in the grid', async () => {
  const page = await context.newPage();
  await openPage(page, 'frmAplComp1');
  await page.click('button.tab[data-value="0"]');
  await settled(page);
  const symbols = async () => {
    const file = await (await page.request.get(address + 'case.json')).json();
    // Saved column by column: the first ten rows are stream 1's.
    return file.input_variables.KelmDBSymbol.values.slice(0, 10).filter((v) => v);
  };
  const before = await symbols();
  assert.ok(before.length >= 4, JSON.stringify(before));
  const grid = page.locator('.ctl.grid[data-control="grdbKelmCompSymb"]');
  await grid.locator('tr[data-row="3"] th').click();
  await settled(page);
  assert.equal(await grid.locator('tr.active').getAttribute('data-row'), '3');
  await page.click('button[data-control="cmdDelete"]');
  if (await page.locator('dialog#dialog[open]').count()) {
    await page.click('dialog#dialog button[data-answer="OK"]');
  }
  await settled(page);
  const after = await symbols();
  assert.deepEqual(after, before.filter((_, i) => i !== 2));
  await page.close();
});

test('the databank change on frmAplComp1 asks first: Cancel keeps the data, OK applies it',
    async () => {
      const page = await context.newPage();
      const source = async () => (await (await page.request.get(address + 'case.json')).json())
          .input_variables.DBToBeUsed.values[0];
      const before = await source();
      await openPage(page, 'frmAplComp1');
      const select = page.locator('select[data-control="cmbDBToBeUsed"]');
      const other = await select.locator('option:not([selected])').first().getAttribute('value');
      for (const [answer, expected] of [['Cancel', before], ['OK', Number(other)]]) {
        await select.selectOption(other);
        assert.match(await dialogText(page), /property data\. Continue\?/);
        // Nothing is decided while the box waits.
        assert.equal(await page.locator('dialog#dialog button').count(), 2);
        await page.screenshot({path: path.join(artifacts, `frmAplComp1-confirm-${answer}.png`)});
        await page.click(`dialog#dialog button[data-answer="${answer}"]`);
        await settled(page);
        assert.equal(await page.locator('dialog#dialog[open]').count(), 0);
        assert.equal(await source(), expected, answer);
      }
      // The stream's curves and compositions went with its source: the compositions table of
      // its physical-property page has no rows, and still stands at its laid-out size with its
      // headings whole.
      await openPage(page, 'frmAplPhysProp1');
      await page.click('button.tab[data-value="1"]');
      await settled(page);
      const grid = page.locator('.ctl.grid[data-control="grdbVLECompositions"]');
      assert.equal(await grid.locator('tbody tr').count(), 0);
      const [box, head] = await grid.evaluate(
          (g) => [g.clientHeight, g.querySelector('thead').getBoundingClientRect().height]);
      assert.ok(head > 30 && head <= box, `headings ${head} px high in a box of ${box} px`);
      assert.ok(box > 300, `an empty table ${box} px high`);
      await page.screenshot({path: path.join(artifacts, 'frmAplPhysProp1-emptied.png')});
      await page.close();
    });

test('a second serve on a port in use is refused with exit status 2, naming the port',
    async () => {
      const port = new URL(address).port;
      const second = spawn(program, ['serve', '--port', port],
          {stdio: ['ignore', 'pipe', 'pipe']});
      let said = '';
      second.stdout.on('data', (chunk) => said += chunk);
      second.stderr.on('data', (chunk) => said += chunk);
      const code = await new Promise((resolve) => {
        const timer = setTimeout(() => {
          second.kill('SIGTERM');
          resolve('still running');
        }, kStep);
        second.on('exit', (c) => {
          clearTimeout(timer);
          resolve(c);
        });
      });
      assert.equal(code, 2, said);
      assert.match(said, new RegExp(`port ${port}\\b.*in use`));
    });

// Last: the pages it opens stay open, and are not offered the window's size again.
test('every built page of the index opens without an error, at every stream', async () => {
  const index = await context.newPage();
  await index.goto(address);
  // The pictures show the bundled case, not what the tests before changed in it.
  await Promise.all([index.waitForNavigation(), index.click('#reset-case')]);
  const links = await index.locator('li.built a[href^="/page/"]').evaluateAll(
      (all) => all.map((a) => a.getAttribute('href')));
  await index.close();
  assert.ok(links.length >= 35, `only ${links.length} links`);
  const page = await context.newPage();
  const errors = [];
  const cutRows = [];
  page.on('pageerror', (e) => errors.push(`${page.url()}: ${e}`));
  page.on('console', (m) => m.type() === 'error' && errors.push(`${page.url()}: ${m.text()}`));
  for (const link of links) {
    const response = await page.goto(address + link.slice(1));
    assert.equal(response.status(), 200, link);
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    await page.waitForSelector('.surface');
    await settled(page);
    assert.equal(await page.locator('#banner:not([hidden])').count(), 0, link);
    assert.equal(await page.locator('.ctl.missing').count(), 0, link);
    // A picture of every tab a person can click, for a person to look at.
    const name = link.slice('/page/'.length);
    const tabs = await page.locator('button.tab:not([aria-disabled="true"])').evaluateAll(
        (all) => all.map((t) => t.dataset.value));
    for (const tab of tabs) {
      await page.click(`button.tab[data-value="${tab}"]`);
      await settled(page);
      if (await page.locator('dialog#dialog[open]').count()) {
        await page.click('dialog#dialog button[data-answer="Cancel"], ' +
            'dialog#dialog button[data-answer="OK"]');
        await settled(page);
      }
      // Every table shows its whole heading row, however many lines its headings wrap to.
      const cut = await page.locator('.ctl.grid').evaluateAll((all) => all
          .filter((g) => g.querySelector('thead').getBoundingClientRect().height > g.clientHeight)
          .map((g) => g.dataset.control));
      assert.deepEqual(cut, [], `${name} tab ${tab}`);
      await page.screenshot({path: path.join(artifacts, 'pages', `${name}-tab${tab}.png`)});
      // A short table (an input strip) shows every row without scrolling.
      const tables = await page.locator('.ctl.grid').evaluateAll((all) => all
          .filter((g) => g.querySelectorAll('tbody tr').length >= 1 &&
              g.querySelectorAll('tbody tr').length <= 3 && g.scrollHeight > g.clientHeight + 1)
          .map((g) => g.dataset.control));
      for (const table of tables) cutRows.push(`${name} tab ${tab}: ${table}`);
    }
  }
  assert.deepEqual(cutRows, [], 'short tables that cut their last row');
  // The component page opens on its components (closed and opened again: the loop left it on
  // its last tab).
  await openPage(page, 'frmAplComp1');
  await page.click('button[data-side="reopen"]');
  await settled(page);
  assert.match(await page.locator('button.tab.current').textContent(), /Composition/);
  await page.screenshot({path: path.join(artifacts, 'frmAplComp1.png')});
  assert.deepEqual(errors, []);
  await page.close();
});

// After every page: more streams change what every per-stream page shows.
test('the stream count 3 -> 5 on frmPlaApplOpt gives stream 5 its pages in the navigator',
    async () => {
      const page = await context.newPage();
      await openPage(page, 'frmPlaApplOpt');
      await page.click('button.tab[data-value="0"]');
      await settled(page);
      const count = page.locator('input[data-control="QELEdit1(0)"]');
      await count.fill('5');
      await count.press('Enter');
      while (await page.locator('dialog#dialog[open]').count()) {
        await page.click('dialog#dialog button[data-answer="OK"]');
        await settled(page);
      }
      await settled(page);
      const caseFile = await (await page.request.get(address + 'case.json')).json();
      assert.equal(caseFile.streams, 5);
      await page.goto(address);
      for (const kind of ['frmAplPhysProp5', 'frmAplComp5']) {
        await page.goto(address);
        await page.click(`li[data-page="${kind}"] a`);
        await page.waitForFunction(() => document.body.dataset.ready === 'true');
        await settled(page);
        assert.equal(await page.locator('#banner:not([hidden])').count(), 0, kind);
        assert.ok(await page.locator('.surface .ctl').count() > 0, kind);
        await page.screenshot({path: path.join(artifacts, `${kind}.png`)});
      }
      await page.close();
    });

test('a case picked on the index opens; a bad one is refused in words; reset brings back the first',
    async () => {
      const page = await context.newPage();
      await page.goto(address);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'platefin-open-case-'));
      const bad = path.join(dir, 'broken.json');
      const good = path.join(dir, 'two.json');
      fs.writeFileSync(bad, '{"streams": "two"}');
      fs.writeFileSync(good, '{"streams": 2, "description": "Two-stream trial"}');
      const before = await page.locator('p.streams').textContent();
      await page.setInputFiles('#open-case', bad);
      await page.waitForSelector('#error');
      assert.match(await page.locator('#error').textContent(), /not opened.*broken\.json/);
      assert.equal(await page.locator('p.streams').textContent(), before);
      await page.setInputFiles('#open-case', good);
      await page.waitForFunction(() => document.querySelector('p.streams')?.textContent ===
          '2 streams');
      assert.equal(await page.locator('p.description').textContent(), 'Two-stream trial');
      await page.click('#reset-case');
      await page.waitForFunction(() => document.querySelector('p.streams')?.textContent ===
          '3 streams');
      assert.match(await page.locator('p.description').textContent(), /Sample case/);
      fs.rmSync(dir, {recursive: true, force: true});
      await page.close();
    });

// The browser's face is wider than the desktop's: captions laid out to fit their boxes there are
// drawn smaller (a label's wrapped, where its box has two lines) so they show whole here.
test('captions laid out to fit their boxes show their whole text', async () => {
  const page = await context.newPage();
  const whole = (all) => all
      .filter((el) => el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1)
      .map((el) => el.textContent);
  for (const [name, tab, controls] of [
    ['frmPlaOutThermalPerformance', 4, ['Label1', 'Label2', 'Label3', 'Label4', 'Label5']],
    ['frmPlaOutExchanger', 3, ['Label1', 'Label2']],
    ['frmAplComp1', 0, ['cmdSearch']],
  ]) {
    await page.goto(`${address}page/${name}?tab=${tab}`);
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    await page.waitForSelector('.surface');
    await settled(page);
    const selector = controls.map((c) => `.ctl[data-control="${c}"]`).join(', ');
    assert.equal(await page.locator(selector).count(), controls.length, name);
    assert.deepEqual(await page.locator(selector).evaluateAll(whole), [], `${name} tab ${tab}`);
  }
  await page.close();
});
