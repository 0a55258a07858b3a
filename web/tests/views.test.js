// The page where the browser falls short, in Debian's Chromium driven by Playwright: storage that is refused
// (a private window) is named while the page works on, and a browser without WebAssembly SIMD gets its
// message instead of the program.
//   node --test web/tests/    (after cmake --build --preset web)
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = path.join(root, "build/web/site");
const LeftOnePoint = 5, RightOnePoint = 6, LeftTwoPoint = 7, RightTwoPoint = 8;

let server, address, browser;

before(async () => {
  server = spawn(process.execPath, [path.join(root, "web/serve.js"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (data) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (match) resolve(match[0]);
    });
    server.on("exit", () => reject(new Error("the server ended")));
  });
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A page of the site in a context of its own, its errors and foreign requests kept.
async function OpenPage({ init } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  // The fastest jog speed, so that a hold reaches its contact within seconds.
  await page.addInitScript(() => localStorage.setItem("glem.jogSpeed", "1000"));
  if (init) await page.addInitScript(init);
  const foreign = [], errors = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.protocol !== "data:" && url.protocol !== "blob:" && url.origin !== new URL(address).origin)
      foreign.push(request.url());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(address);
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  return { page, context, foreign, errors };
}

async function Hold(page, id, done, milliseconds) {
  const box = await page.locator("#" + id).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  const end = Date.now() + milliseconds;
  let reached = false;
  while (Date.now() < end && !(reached = done(await page.evaluate(() => GlemPage.Core.pegState()))))
    await page.waitForTimeout(5);
  await page.mouse.up();
  return reached;
}

// Down onto the chamfer into one-point contact, a turn with ">" that frees the peg, down again into two-point.
async function IntoTwoPoint(page) {
  assert.ok(await Hold(page, "DownButton", (s) => s === LeftOnePoint || s === RightOnePoint, 15000), "no one-point contact");
  await Hold(page, "AntiClockWiseButton", () => false, 150);
  assert.ok(await Hold(page, "DownButton", (s) => s === LeftTwoPoint || s === RightTwoPoint, 15000), "no two-point contact");
}

test("storage that the browser refuses is named, and the page works on without it", async () => {
  const refuse = () => {
    Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("refused", "SecurityError"); } });
  };
  const { page, context, errors } = await OpenPage({ init: refuse });
  assert.match(await page.locator("#StatusLine").textContent(), /хранилище браузера недоступно/);
  await IntoTwoPoint(page);
  await page.evaluate(() => GlemPage.Core.generate(20));
  await page.waitForTimeout(600); // past the write a change asks for
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 20);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a browser without WebAssembly SIMD gets a message instead of the program", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => { WebAssembly.validate = () => false; });
  await page.goto(address);
  await page.waitForSelector("#NoWasm:not([hidden])", { timeout: 10000 });
  assert.match(await page.locator("#NoWasm").textContent(), /SIMD/);
  assert.equal(await page.locator("#MainForm").isHidden(), true);
  await context.close();
});
