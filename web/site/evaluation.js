// EvaluationForm, "Проверка сети", as a panel beside the scene: the share of the training set the current
// network recognises, each class's samples, precision, recall and F1, and the confusion matrix (rows: the
// label, columns: the answer) shaded by each cell's share of its row. The numbers come from the core.
// While the panel shows, every training pass adds the share of the training set and of the check set
// recognised to two curves, which start again with every new or opened network. A cell of the training
// set's matrix, clicked, selects its samples in "Выборка" and marks them on "Карта решений".
"use strict";

const Evaluation = {
  Open: false,
  CheckSetName: "", // the file of the check set, once one is read
  HeatColor: [0x1f, 0x4e, 0x9a],  // the shade of a full row
  WhiteTextShare: 0.55,           // above this share of the row a cell's number is white
  ClassColors: ["#8c8c8c", "#0072b2", "#009e73", "#e69f00", "#cc79a7"],
  Passes: 0,          // training passes seen since the network was replaced
  TrainingCurve: [],  // [pass, percent] of the training set
  CheckCurve: [],     // [pass, percent] of the check set
  TrainingCurveColor: "#008000",
  CheckCurveColor: "#c00000",
  CurveJob: 0,        // counts the curve points begun, so that a superseded one stops
  Chunk: 256,         // samples classified in one call of the core
  SliceMs: 10,        // the longest the classification runs before the page gets its turn again
  ShownJob: 0,        // counts the tables' computations begun, so that a superseded one stops
  AtOnce: 2048,       // the most samples the tables count at once, before the page's next turn
  Stale: -1,          // the core's answer when the network or the set changed under the work
};

Evaluation.Percent = function (defined, value) {
  return defined ? (value * 100).toFixed(1) : "—";
};

// The colour of a cell holding share of its row: white for none, the heat colour for all.
Evaluation.HeatCell = function (share) {
  const mix = (channel) => Math.floor(255 + (channel - 255) * share + 0.5);
  return `rgb(${mix(Evaluation.HeatColor[0])}, ${mix(Evaluation.HeatColor[1])}, ${mix(Evaluation.HeatColor[2])})`;
};

Evaluation.Show = function () {
  const panel = document.getElementById("EvaluationForm");
  panel.hidden = false;
  Evaluation.Open = true;
  Evaluation.Refresh();
};

Evaluation.Close = function () {
  document.getElementById("EvaluationForm").hidden = true;
  Evaluation.Open = false;
};

// Reads the numbers anew; called after everything that changes the network or the set while the panel shows.
// The shown set is classified a chunk at a time, a small set at once and a large one between the page's
// other work, the tables holding the samples done so far; a later call supersedes the work under way, and
// a network or a set changed behind its back starts it over. Resolves true once the whole set is shown.
Evaluation.Refresh = function () {
  if (!Evaluation.Open) return Promise.resolve(false);
  const core = GlemPage.Core;
  const job = ++Evaluation.ShownJob;
  const checkSet = document.getElementById("CheckSetButton").checked;
  const size = core.beginEvaluation(checkSet);
  return new Promise((resolve) => {
    const slice = () => {
      if (job !== Evaluation.ShownJob) return resolve(false);
      const started = performance.now();
      let left = size;
      do left = core.continueEvaluation(Evaluation.Chunk);
      while (left > 0 && performance.now() - started < Evaluation.SliceMs);
      if (left === Evaluation.Stale) return resolve(Evaluation.Refresh());
      Evaluation.ShowNumbers(checkSet, Panels.Array(core.evaluationSoFar()), size === 0 ? 1 : 1 - left / size);
      if (left > 0) return setTimeout(slice, 0);
      document.getElementById("EvaluationForm").dataset.shown = String(job);
      resolve(true);
    };
    // A large set waits for its first slice until the change that asked for it is on screen.
    if (size <= Evaluation.AtOnce) return slice();
    document.getElementById("AccuracyLabel").textContent = NetworkTexts.Arg("Сеть проверяется: %1 % примеров…", (0).toFixed(1));
    setTimeout(slice, 0);
  });
};

// The numbers of the samples classified so far (the layout of the core's evaluateSet); done, the share of
// the set they are: below 1 the line of the share replaces the one of the result.
Evaluation.ShowNumbers = function (checkSet, n, done) {
  const core = GlemPage.Core;
  const [usable, classified, correct, skipped] = n;
  const counts = n.slice(4, 29);
  const perClass = n.slice(29);
  const accuracy = document.getElementById("AccuracyLabel");
  if (done < 1) accuracy.textContent = NetworkTexts.Arg("Сеть проверяется: %1 % примеров…", (100 * done).toFixed(1));
  else if (!usable) accuracy.textContent = "Нет сети, пригодной для распознавания";
  else if (classified === 0) accuracy.textContent = "В выборке нет примеров с метками 0–4";
  else accuracy.textContent = `Верно распознано: ${Evaluation.Percent(true, correct / classified)} % (${correct} из ${classified})`;
  document.getElementById("SetLabel").textContent = checkSet
    ? `Проверочная выборка «${Evaluation.CheckSetName}», примеров: ${core.checkSetCount()}; на ней сеть не обучается.`
    : `Обучающая выборка, примеров: ${core.sampleCount()}.`;
  document.getElementById("SkippedLabel").textContent = `Пропущено примеров с меткой вне 0–4: ${skipped}`;
  const names = [0, 1, 2, 3, 4].map((k) => core.className(k));
  const classRows = names.map((name, k) => {
    const p = perClass.slice(7 * k, 7 * k + 7);
    return `<tr><th scope="row"><span class="swatch" style="background:${Evaluation.ClassColors[k]}"></span>${name}</th>
      <td>${p[0]}</td><td>${Evaluation.Percent(p[1], p[2])}</td><td>${Evaluation.Percent(p[3], p[4])}</td>
      <td>${Evaluation.Percent(p[5], p[6])}</td></tr>`;
  }).join("");
  document.getElementById("ClassTable").innerHTML =
    `<tr><th></th><th scope="col">Примеров</th><th scope="col">Точность, %</th><th scope="col">Полнота, %</th>
     <th scope="col">F1, %</th></tr>${classRows}`;
  const matrixRows = names.map((name, label) => {
    const row = counts.slice(5 * label, 5 * label + 5);
    const total = row.reduce((a, b) => a + b, 0);
    const cells = row.map((count, answer) => {
      const share = total === 0 ? 0 : count / total;
      const color = share > Evaluation.WhiteTextShare ? "#fff" : "#000";
      const tip = checkSet ? "Примеры проверочной выборки не выделяются"
        : NetworkTexts.Arg("Примеров: %1. Щелчок выделяет их в окне «Выборка» и отмечает на карте решений", count);
      return `<td style="background:${Evaluation.HeatCell(share)}"><button class="cell" data-label="${label}" data-answer="${answer}"
        style="color:${color}" title="${tip}" aria-label="${name} → ${names[answer]}: ${count}">${count}</button></td>`;
    }).join("");
    return `<tr><th scope="row">${name}</th>${cells}</tr>`;
  }).join("");
  document.getElementById("ConfusionTable").innerHTML =
    `<tr><th></th>${names.map((name) => `<th scope="col">${name}</th>`).join("")}</tr>${matrixRows}`;
};

// Reads a check set from a file of the user's computer; the set in use stays on a file that is refused.
Evaluation.OpenCheckSet = function () {
  const input = document.getElementById("OpenInput");
  input.accept = ".pat";
  input.value = "";
  input.onchange = async () => {
    if (!input.files.length) return;
    const chosen = input.files[0];
    const path = GlemPage.Folder + "/check-" + chosen.name;
    GlemPage.Core.FS.writeFile(path, new Uint8Array(await chosen.arrayBuffer()));
    const result = GlemPage.Core.openCheckSet(path);
    if (result !== 0) {
      Dialogs.Message(GlemPage.Core.fileFailureMessage(result, true, chosen.name));
      return;
    }
    Evaluation.CheckSetName = chosen.name;
    const button = document.getElementById("CheckSetButton");
    button.disabled = false;
    button.checked = true;
    Evaluation.Refresh();
  };
  input.click();
};

// After a training pass, while the panel shows: the share of the training set and of the check set that the
// network now recognises, one more point on each curve. The samples are classified a chunk at a time, the
// first slice at once and the rest between the page's other work; a pass, a new network or a changed set
// that comes before the work is done starts it over, as the point would no longer be this pass's.
Evaluation.TrainingPass = function () {
  ++Evaluation.Passes;
  if (!Evaluation.Open) return Promise.resolve(false);
  const core = GlemPage.Core;
  const job = ++Evaluation.CurveJob;
  const pass = Evaluation.Passes;
  const sets = [[false, core.sampleCount(), Evaluation.TrainingCurve]];
  if (!document.getElementById("CheckSetButton").disabled) sets.push([true, core.checkSetCount(), Evaluation.CheckCurve]);
  const sums = sets.map(() => [0, 0]);
  let set = 0, next = 0;
  return new Promise((resolve) => {
    const slice = () => {
      if (job !== Evaluation.CurveJob || sets.some(([checkSet, size]) => size !== (checkSet ? core.checkSetCount() : core.sampleCount())))
        return resolve(false);
      const started = performance.now();
      while (set < sets.length && performance.now() - started < Evaluation.SliceMs) {
        const [checkSet, size] = sets[set];
        const counts = Panels.Array(core.classifyRange(checkSet, next, Evaluation.Chunk));
        sums[set][0] += counts[0];
        sums[set][1] += counts[1];
        next += Evaluation.Chunk;
        if (next >= size) { ++set; next = 0; }
      }
      if (set < sets.length) return setTimeout(slice, 0);
      sets.forEach(([, , curve], k) => { if (sums[k][0] > 0) curve.push([pass, 100 * sums[k][1] / sums[k][0]]); });
      Evaluation.DrawCurves();
      resolve(true);
    };
    slice();
  });
};

// A new or opened network: the curves start again.
Evaluation.NetworkReplaced = function () {
  ++Evaluation.CurveJob;
  Evaluation.Passes = 0;
  Evaluation.TrainingCurve = [];
  Evaluation.CheckCurve = [];
  Evaluation.DrawCurves();
};

// "Верно распознано по проходам обучения": the percent axis from 0 to 100, the pass axis in whole passes.
Evaluation.DrawCurves = function () {
  const canvas = document.getElementById("ProgressChart");
  if (!canvas) return;
  const context = canvas.getContext("2d");
  const width = canvas.width, height = canvas.height;
  const left = 34, right = 8, top = 22, bottom = 46;
  const plotWidth = width - left - right, plotHeight = height - top - bottom;
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.fillStyle = "#000000";
  context.font = "11px sans-serif";
  context.textAlign = "center";
  context.fillText("Верно распознано по проходам обучения", width / 2, 14);
  const passes = Math.max(1, Evaluation.Passes);
  // Whole passes only: at most five labels, each a whole number.
  const step = Math.max(1, Math.ceil(passes / 5));
  context.strokeStyle = "#d0d0d0";
  context.lineWidth = 1;
  for (let percent = 0; percent <= 100; percent += 20) {
    const y = top + plotHeight * (1 - percent / 100);
    context.beginPath();
    context.moveTo(left, Math.round(y) + 0.5);
    context.lineTo(left + plotWidth, Math.round(y) + 0.5);
    context.stroke();
    context.textAlign = "right";
    context.fillText(String(percent), left - 4, y + 4);
  }
  context.textAlign = "center";
  for (let pass = 0; pass <= passes; pass += step)
    context.fillText(String(pass), left + plotWidth * pass / passes, top + plotHeight + 13);
  context.fillText("проход", left + plotWidth / 2, top + plotHeight + 26);
  context.save();
  context.translate(10, top + plotHeight / 2);
  context.rotate(-Math.PI / 2);
  context.fillText("%", 0, 0);
  context.restore();
  context.strokeStyle = "#000000";
  context.strokeRect(left + 0.5, top + 0.5, plotWidth, plotHeight);
  const curves = [[Evaluation.TrainingCurve, Evaluation.TrainingCurveColor, "обучающая выборка"],
    [Evaluation.CheckCurve, Evaluation.CheckCurveColor, "проверочная выборка"]];
  let legend = left;
  for (const [points, color, name] of curves) {
    context.strokeStyle = color;
    context.lineWidth = 2;
    context.beginPath();
    points.forEach(([pass, percent], i) => {
      const x = left + plotWidth * pass / passes, y = top + plotHeight * (1 - percent / 100);
      if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
    });
    if (points.length === 1) context.lineTo(left + plotWidth * points[0][0] / passes + 1, top + plotHeight * (1 - points[0][1] / 100));
    context.stroke();
    const y = height - 6;
    context.beginPath();
    context.moveTo(legend, y - 4);
    context.lineTo(legend + 16, y - 4);
    context.stroke();
    context.textAlign = "left";
    context.fillText(name, legend + 20, y);
    legend += 28 + context.measureText(name).width;
  }
  context.textAlign = "start";
  canvas.dataset.points = `${Evaluation.TrainingCurve.length},${Evaluation.CheckCurve.length}`;
};

// A cell of the training set's matrix: its samples selected in "Выборка" under the label's filter, and
// marked on "Карта решений". The check set's cells select nothing: their samples are not in the set the
// other views show.
Evaluation.ConfusionTableClick = function (label, answer) {
  if (!document.getElementById("TrainingSetButton").checked) return [];
  const samples = Panels.Array(GlemPage.Core.samplesOfCell(label, answer));
  if (!Panels.Open[SampleSetForm.Id]) SampleSetForm.Open();
  const panel = Panels.Open[SampleSetForm.Id];
  panel.querySelector("#FilterBox").value = String(label);
  SampleSetForm.SelectSamples(samples);
  // The first of them in view, once its row is in the table.
  const scroll = () => {
    const first = samples.length ? panel.querySelector(`#SampleTable tr[data-place="${samples[0]}"]`) : null;
    if (first) first.scrollIntoView({ block: "center" });
    return first;
  };
  if (!scroll() && samples.length) SampleSetForm.RowsDone.then(scroll);
  if (!DecisionMap.Open) DecisionMap.Show(); else DecisionMap.Refresh();
  return samples;
};

Evaluation.Wire = function () {
  document.getElementById("ConfusionTable").addEventListener("click", (event) => {
    const cell = event.target.closest("button.cell");
    if (cell) Evaluation.ConfusionTableClick(Number(cell.dataset.label), Number(cell.dataset.answer));
  });
  Evaluation.DrawCurves();
  document.getElementById("EvaluationClose").addEventListener("click", Evaluation.Close);
  document.getElementById("OpenCheckSetButton").addEventListener("click", Evaluation.OpenCheckSet);
  for (const id of ["TrainingSetButton", "CheckSetButton"])
    document.getElementById(id).addEventListener("change", Evaluation.Refresh);
};

