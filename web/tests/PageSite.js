// The site served on 127.0.0.1 and Debian's Chromium for the page's tests in a file: ServeSite() starts
// both before the file's tests and ends them after; OpenPage() opens the page in a context of its own (or
// the one given) with the page's errors kept, once it is ready.
"use strict";
const { before, after } = require("node:test");
const { spawn } = require("node:child_process");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = path.join(root, "build/web/site");
const state = { server: null, address: "", browser: null };

function ServeSite() {
  before(async () => {
    state.server = spawn(process.execPath, [path.join(root, "web/serve.js"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
    state.address = await new Promise((resolve, reject) => {
      state.server.stdout.on("data", (data) => {
        const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
        if (match) resolve(match[0]);
      });
      state.server.on("exit", () => reject(new Error("the server ended")));
    });
    state.browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  });
  after(async () => {
    if (state.browser) await state.browser.close();
    if (state.server) state.server.kill();
  });
  return state;
}

// Takes the browser's save picker away, so that saves come as downloads that a test can read.
function WithoutSavePicker() {
  delete window.showSaveFilePicker;
  delete Window.prototype.showSaveFilePicker;
}

// init: a script to run before the page's own; savePicker: the browser's save picker left in place (the
// saves are downloads without it); query: the address's query, a lesson; fastJog: the jog at 1000 steps per second, so that a hold
// reaches its contact within seconds.
async function OpenPage({ init, context, fastJog = false, query = "", savePicker = false } = {}) {
  context = context || (await state.browser.newContext({ acceptDownloads: true }));
  const page = await context.newPage();
  if (!savePicker) await page.addInitScript(WithoutSavePicker);
  if (fastJog)
    await page.addInitScript(() => {
      try {
        localStorage.setItem("glem.jogSpeed", "1000");
      } catch (error) {
        // about:blank has no storage of its own.
      }
    });
  if (init) await page.addInitScript(init);
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(state.address + query);
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  return { page, context, errors };
}

async function Menu(page, menu, item) {
  await page.getByRole("button", { name: menu, exact: true }).click();
  await page.locator("#" + item).click();
}

// Answers "Нет" to a question about unsaved work when one comes before the file chooser.
async function OpenThroughMenu(page, menu, item, file) {
  const chooser = page.waitForEvent("filechooser");
  await Menu(page, menu, item);
  const question = page.locator("dialog button[data-answer=no]");
  const first = await Promise.race([chooser.then(() => "chooser"), question.waitFor().then(() => "question")]);
  if (first === "question") await question.click();
  await (await chooser).setFiles(file);
}

module.exports = { ServeSite, OpenPage, Menu, OpenThroughMenu, WithoutSavePicker, state };
