// The window "Показания датчика" (TReadingsForm) as a panel: on every recognition while a jog button is
// held, the reading that was classified joins a strip chart of Fx, Fz and My over the last 5 seconds, the
// peg's contact state, the state handed to the sensor and the network's answer are named, and the
// network's six outputs are drawn as bars.
"use strict";

const ReadingsForm = {
  Id: "ReadingsForm",
  Caption: "Показания датчика",
  StripSeconds: 5,
  History: [],  // { Seconds, Reading: [Fx, Fz, My] }, oldest first
  StripColors: [0xc00000, 0x0060c0, 0x008000], // Fx, Fz, My in every chart of the views
  Axes: ["Fx", "Fz", "My"],
};

ReadingsForm.Build = function (panel) {
  panel.insertAdjacentHTML("beforeend", `
    <canvas id="StripChart" width="360" height="170" role="img" aria-label="Показания за последние 5 с"></canvas>
    <dl class="readings">
      <dt>Состояние штыря</dt><dd id="StateLabel">—</dd>
      <dt>Состояние для датчика</dt><dd id="ReportedLabel">—</dd>
      <dt>Ответ сети</dt><dd id="RecognizedLabel">—</dd>
      <dt>Показание</dt><dd id="ReadingLabel">—</dd>
    </dl>
    <canvas id="OutputChart" width="360" height="130" role="img" aria-label="Выходы сети: цель своего класса +0.5, остальных −0.5"></canvas>`);
  ReadingsForm.History = [];
  ReadingsForm.DrawStrip(panel);
  ReadingsForm.DrawOutputs(panel, [0, 0, 0, 0, 0, 0]);
};

ReadingsForm.Open = function () {
  Panels.Toggle(ReadingsForm.Id, ReadingsForm.Caption, ReadingsForm.Build);
};

// The state's name with its class, as "Левая фаска (Фаска)".
ReadingsForm.StateText = function (state) {
  const core = GlemPage.Core;
  return `${core.stateName(state)} (${core.className(core.stateClass(state))})`;
};

// The recognition that the main window's tick has just made, at the time in seconds.
ReadingsForm.RecognitionTick = function (seconds, recognized) {
  const panel = Panels.Open[ReadingsForm.Id];
  if (!panel) return;
  const core = GlemPage.Core;
  const values = Panels.Array(core.latestReading());
  const reading = values.slice(0, 3);
  ReadingsForm.History.push({ Seconds: seconds, Reading: reading });
  while (ReadingsForm.History.length && ReadingsForm.History[0].Seconds < seconds - ReadingsForm.StripSeconds)
    ReadingsForm.History.shift();
  panel.querySelector("#StateLabel").textContent = ReadingsForm.StateText(values[3]);
  panel.querySelector("#ReportedLabel").textContent = ReadingsForm.StateText(values[4]);
  panel.querySelector("#RecognizedLabel").textContent = core.className(recognized);
  panel.querySelector("#ReadingLabel").textContent =
    `Fx = ${reading[0].toFixed(3)}, Fz = ${reading[1].toFixed(3)}, My = ${reading[2].toFixed(3)} о. е.`;
  ReadingsForm.DrawStrip(panel);
  ReadingsForm.DrawOutputs(panel, values.slice(5, 11));
};

// The value axis covers every reading the sensor can give with the spreads, with 5 % to spare.
ReadingsForm.ValueRange = function () {
  const ranges = Panels.Array(GlemPage.Core.sensorRanges());
  const low = Math.min(0, ranges[0], ranges[2], ranges[4]);
  const high = Math.max(0, ranges[1], ranges[3], ranges[5]);
  const margin = (high - low) * 0.05;
  return [low - margin, high + margin];
};

ReadingsForm.DrawStrip = function (panel) {
  const canvas = panel.querySelector("#StripChart");
  const context = canvas.getContext("2d");
  const width = canvas.width, height = canvas.height, left = 44, bottom = 22, top = 16;
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.strokeStyle = "#000000";
  context.strokeRect(left, top, width - left - 40, height - top - bottom);
  const [low, high] = ReadingsForm.ValueRange();
  const plotWidth = width - left - 40, plotHeight = height - top - bottom;
  const x = (seconds) => left + plotWidth * (1 + seconds / ReadingsForm.StripSeconds);
  const y = (value) => top + plotHeight * (high - value) / (high - low || 1);
  context.fillStyle = "#000000";
  context.font = "11px sans-serif";
  context.fillText("Показания за последние 5 с", left, 11);
  context.fillText(high.toFixed(2), 2, top + 8);
  context.fillText(low.toFixed(2), 2, top + plotHeight);
  context.fillText("о. е.", 2, top + plotHeight / 2);
  for (let s = -ReadingsForm.StripSeconds; s <= 0; ++s) context.fillText(String(s), x(s) - 4, height - 6);
  const history = ReadingsForm.History;
  const latest = history.length ? history[history.length - 1].Seconds : 0;
  for (let axis = 0; axis < 3; ++axis) {
    context.strokeStyle = Panels.Css(ReadingsForm.StripColors[axis]);
    context.lineWidth = 1.5;
    context.beginPath();
    history.forEach((point, i) => {
      const px = x(point.Seconds - latest), py = y(point.Reading[axis]);
      if (i === 0) context.moveTo(px, py); else context.lineTo(px, py);
    });
    context.stroke();
    context.fillStyle = Panels.Css(ReadingsForm.StripColors[axis]);
    context.fillText(ReadingsForm.Axes[axis], width - 34, top + 14 + 14 * axis);
  }
  context.lineWidth = 1;
};

// One bar per output from -1 to 1, in the class's colour, grey for the sixth, which stands for no class.
ReadingsForm.DrawOutputs = function (panel, outputs) {
  const canvas = panel.querySelector("#OutputChart");
  const context = canvas.getContext("2d");
  const width = canvas.width, height = canvas.height, top = 16, bottom = 6, left = 30;
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.fillStyle = "#000000";
  context.font = "11px sans-serif";
  context.fillText("Выходы сети: цель своего класса +0.5, остальных −0.5", 4, 11);
  const plotHeight = height - top - bottom;
  const y = (value) => top + plotHeight * (1 - value) / 2;
  context.fillText("1", 4, top + 8);
  context.fillText("0", 4, y(0) + 4);
  context.fillText("−1", 4, top + plotHeight);
  const barWidth = (width - left - 10) / 6;
  outputs.forEach((value, j) => {
    const clamped = Math.max(-1, Math.min(1, value));
    context.fillStyle = Panels.Css(j < 5 ? Panels.ClassColor(j) : Panels.SpareColor);
    const x = left + j * barWidth + 4;
    context.fillRect(x, Math.min(y(0), y(clamped)), barWidth - 8, Math.abs(y(clamped) - y(0)));
    context.strokeStyle = "#202020";
    context.strokeRect(x, Math.min(y(0), y(clamped)), barWidth - 8, Math.abs(y(clamped) - y(0)));
  });
  context.strokeStyle = "#000000";
  context.beginPath();
  context.moveTo(left, y(0) + 0.5);
  context.lineTo(width - 6, y(0) + 0.5);
  context.stroke();
};

Panels.Register(ReadingsForm.Id, "ViewReadingsItem", ReadingsForm.Open);
Panels.After("recognize", (args, recognized) => ReadingsForm.RecognitionTick(performance.now() / 1000, recognized));
