// The window "Проверка сети" (TEvaluationForm) as a panel: how the current network classifies the training
// set or a check set read from a file and kept apart from it: the share recognised, each class's support,
// precision, recall and F1, and the confusion matrix as a heat map; after every training pass the share of
// the training set and of the check set join two curves. The numbers are the core's.
"use strict";

const EvaluationForm = {
  Id: "EvaluationForm",
  Caption: "Проверка сети",
  HeatColor: 0x1f4e9a,   // the heat map runs from white for no sample to this blue for a whole row
  WhiteTextShare: 0.55,  // above this share of its row a cell is dark enough for white text
  TrainingCurveColor: 0x008000,
  CheckCurveColor: 0xc00000,
  Training: [],          // [pass, percent] of the training set
  Check: [],             // [pass, percent] of the check set
  Passes: 0,
};

// A percentage with one decimal, or a dash for a ratio without a denominator (NaN).
EvaluationForm.Percent = function (value) {
  return Number.isNaN(value) ? "—" : (value * 100).toFixed(1);
};

EvaluationForm.HeatCell = function (share) {
  const mix = (channel) => Math.trunc(255 + (channel - 255) * share + 0.5);
  const c = EvaluationForm.HeatColor;
  return (mix((c >> 16) & 255) << 16) | (mix((c >> 8) & 255) << 8) | mix(c & 255);
};

EvaluationForm.Build = function (panel) {
  const core = GlemPage.Core;
  const names = [0, 1, 2, 3, 4].map((k) => core.className(k));
  const swatch = (k) => `<span class="swatch" style="background:${Panels.Css(Panels.ClassColor(k))}"></span>`;
  const head = (k) => `<th scope="row">${swatch(k)}${Dialogs.Escape(names[k])}</th>`;
  panel.insertAdjacentHTML("beforeend", `
    <fieldset class="choice"><legend>Выборка</legend>
      <label><input type="radio" name="evalset" id="TrainingSetButton" checked> обучающая</label>
      <label><input type="radio" name="evalset" id="CheckSetButton" disabled> проверочная</label>
      <button id="OpenCheckSetButton">Открыть проверочную...</button>
    </fieldset>
    <p id="SetLabel"></p><p id="AccuracyLabel"></p><p id="SkippedLabel"></p>
    <table id="ClassTable"><thead><tr><th></th><th>Примеров</th><th>Точность, %</th><th>Полнота, %</th><th>F1, %</th></tr></thead>
      <tbody>${names.map((name, k) => `<tr>${head(k)}<td></td><td></td><td></td><td></td></tr>`).join("")}</tbody></table>
    <table id="ConfusionTable" aria-label="Матрица ошибок: строки — метки, столбцы — ответы сети"><thead><tr><th></th>
      ${names.map((name, k) => `<th scope="col">${swatch(k)}${Dialogs.Escape(name)}</th>`).join("")}</tr></thead>
      <tbody>${names.map((name, k) => `<tr>${head(k)}${"<td></td>".repeat(5)}</tr>`).join("")}</tbody></table>
    <canvas id="ProgressChart" width="360" height="150" role="img" aria-label="Верно распознано по проходам обучения"></canvas>`);
  panel.querySelector("#TrainingSetButton").addEventListener("change", EvaluationForm.Refresh);
  panel.querySelector("#CheckSetButton").addEventListener("change", EvaluationForm.Refresh);
  panel.querySelector("#OpenCheckSetButton").addEventListener("click", EvaluationForm.OpenCheckSetButtonClick);
  if (core.checkSetCount() >= 0) panel.querySelector("#CheckSetButton").disabled = false;
};

EvaluationForm.Open = function () {
  Panels.Toggle(EvaluationForm.Id, EvaluationForm.Caption, EvaluationForm.Build, EvaluationForm.Refresh);
};

EvaluationForm.UsesCheckSet = function (panel) {
  return panel.querySelector("#CheckSetButton").checked && GlemPage.Core.checkSetCount() >= 0;
};

// Classifies the chosen set with the current network and shows the result.
EvaluationForm.Refresh = function () {
  const panel = Panels.Open[EvaluationForm.Id];
  if (!panel) return;
  const core = GlemPage.Core;
  const checkSet = EvaluationForm.UsesCheckSet(panel);
  panel.querySelector("#SetLabel").textContent = checkSet
    ? `Проверочная выборка «${GlemPage.BaseName(core.checkSetName())}», примеров: ${core.checkSetCount()}; на ней сеть не обучается.`
    : `Обучающая выборка, примеров: ${core.sampleCount()}.`;
  const values = Panels.Array(core.evaluate(checkSet));
  const haveNet = values.length > 0;
  const counts = haveNet ? values.slice(0, 25) : new Array(25).fill(0);
  const skipped = haveNet ? values[25] : 0;
  const accuracy = haveNet ? values[26] : NaN;
  const correct = [0, 1, 2, 3, 4].reduce((sum, k) => sum + counts[k * 5 + k], 0);
  const classified = counts.reduce((sum, n) => sum + n, 0);
  panel.querySelector("#AccuracyLabel").textContent = !haveNet ? "Нет сети, пригодной для распознавания"
    : Number.isNaN(accuracy) ? "В выборке нет примеров с метками 0–4"
      : `Верно распознано: ${EvaluationForm.Percent(accuracy)} % (${correct} из ${classified})`;
  panel.querySelector("#SkippedLabel").textContent = `Пропущено примеров с меткой вне 0–4: ${skipped}`;
  const classRows = panel.querySelectorAll("#ClassTable tbody tr");
  const matrixRows = panel.querySelectorAll("#ConfusionTable tbody tr");
  for (let k = 0; k < 5; ++k) {
    const cells = classRows[k].querySelectorAll("td");
    const support = haveNet ? values[27 + 4 * k] : 0;
    cells[0].textContent = String(support);
    for (let m = 1; m < 4; ++m) cells[m].textContent = EvaluationForm.Percent(haveNet ? values[27 + 4 * k + m] : NaN);
    const rowTotal = counts.slice(k * 5, k * 5 + 5).reduce((sum, n) => sum + n, 0);
    matrixRows[k].querySelectorAll("td").forEach((cell, column) => {
      // The shade is the share of the row, so that rare classes show their errors as clearly as common ones.
      const count = counts[k * 5 + column];
      const share = rowTotal === 0 ? 0 : count / rowTotal;
      cell.textContent = String(count);
      cell.style.background = Panels.Css(EvaluationForm.HeatCell(share));
      cell.style.color = share > EvaluationForm.WhiteTextShare ? "#ffffff" : "#000000";
    });
  }
  EvaluationForm.DrawProgress(panel);
};

// After a training pass: one more point on each curve.
EvaluationForm.TrainingPass = function () {
  const core = GlemPage.Core;
  ++EvaluationForm.Passes;
  if (!Panels.Open[EvaluationForm.Id]) return;
  const share = (checkSet) => Panels.Array(core.evaluate(checkSet))[26];
  const training = share(false);
  if (training !== undefined && !Number.isNaN(training)) EvaluationForm.Training.push([EvaluationForm.Passes, training * 100]);
  if (core.checkSetCount() >= 0) {
    const check = share(true);
    if (check !== undefined && !Number.isNaN(check)) EvaluationForm.Check.push([EvaluationForm.Passes, check * 100]);
  }
  EvaluationForm.Refresh();
};

// A new or opened network: the curves start again.
EvaluationForm.NetworkReplaced = function () {
  EvaluationForm.Passes = 0;
  EvaluationForm.Training = [];
  EvaluationForm.Check = [];
  EvaluationForm.Refresh();
};

// The pass axis shows whole passes only: its last mark is the larger of 1 and the passes seen.
EvaluationForm.DrawProgress = function (panel) {
  const canvas = panel.querySelector("#ProgressChart");
  const context = canvas.getContext("2d");
  const width = canvas.width, height = canvas.height, left = 30, bottom = 30, top = 16;
  const plotWidth = width - left - 10, plotHeight = height - top - bottom;
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.strokeStyle = "#000000";
  context.strokeRect(left, top, plotWidth, plotHeight);
  context.fillStyle = "#000000";
  context.font = "11px sans-serif";
  context.fillText("Верно распознано по проходам обучения", left, 11);
  const last = Math.max(1, EvaluationForm.Passes);
  context.fillText("100", 4, top + 8);
  context.fillText("0", 14, top + plotHeight);
  context.fillText("0", left - 3, top + plotHeight + 12);
  context.fillText(String(last), left + plotWidth - 8, top + plotHeight + 12);
  context.fillText("проход", left + plotWidth / 2 - 16, top + plotHeight + 12);
  const curve = (points, color, legendX, name) => {
    context.strokeStyle = Panels.Css(color);
    context.lineWidth = 2;
    context.beginPath();
    points.forEach(([pass, percent], i) => {
      const x = left + plotWidth * pass / last, y = top + plotHeight * (1 - percent / 100);
      if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
    });
    context.stroke();
    context.fillStyle = Panels.Css(color);
    context.fillText(name, legendX, height - 4);
  };
  curve(EvaluationForm.Training, EvaluationForm.TrainingCurveColor, left, "обучающая выборка");
  curve(EvaluationForm.Check, EvaluationForm.CheckCurveColor, left + 150, "проверочная выборка");
  context.lineWidth = 1;
};

EvaluationForm.OpenCheckSetButtonClick = function () {
  const input = document.getElementById("OpenInput");
  input.accept = ".pat";
  input.value = "";
  input.onchange = async () => {
    if (!input.files.length) return;
    const chosen = input.files[0];
    const core = GlemPage.Core;
    const path = GlemPage.Folder + "/" + chosen.name;
    core.FS.writeFile(path, new Uint8Array(await chosen.arrayBuffer()));
    if (core.openCheckSet(path) !== 0) {
      Dialogs.Message(`Не удалось открыть файл «${chosen.name}»: ${core.lastFileErrorText()}.`);
      return;
    }
    EvaluationForm.Check = [];
    const panel = Panels.Open[EvaluationForm.Id];
    if (!panel) return;
    const button = panel.querySelector("#CheckSetButton");
    button.disabled = false;
    button.checked = true;
    EvaluationForm.Refresh();
  };
  input.click();
};

Panels.Register(EvaluationForm.Id, "ViewEvaluationItem", EvaluationForm.Open);
Panels.After("learnPass", EvaluationForm.TrainingPass);
for (const name of ["newNet", "restoreWork"]) Panels.After(name, EvaluationForm.NetworkReplaced);
Panels.After("openFile", (args) => (args[0] === 0 ? EvaluationForm.NetworkReplaced() : EvaluationForm.Refresh()));
for (const name of ["addSample", "generate"]) Panels.After(name, EvaluationForm.Refresh);
