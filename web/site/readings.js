// ReadingsForm, "Показания датчика", as a panel under the scene: while a jog button is held, Fx, Fz and My over
// the last 5 seconds, the peg's contact state, the state handed to the sensor, the network's answer, and the
// network's six outputs as bars. The numbers come from the core after each recognition.
"use strict";

const Readings = {
  Open: false,
  Seconds: 5,               // the strip's span
  Points: [],               // [time in s, Fx, Fz, My] of the recognitions within the span
  LineColors: ["#c00000", "#0060c0", "#008000"], // Fx, Fz, My, as in every chart of the desktop's views
  Strip: null,              // the strip chart (uPlot) once drawn
  ValueMargin: 0.05,        // room above and below the sensor's range, as a share of it
  BarColors: ["#8c8c8c", "#0072b2", "#009e73", "#e69f00", "#cc79a7", "#c8c8c8"], // the classes, then the spare
};

Readings.Show = function () {
  document.getElementById("ReadingsForm").hidden = false;
  Readings.Open = true;
  Readings.Draw();
};

Readings.Close = function () {
  document.getElementById("ReadingsForm").hidden = true;
  Readings.Open = false;
};

// Takes what the last recognition left; called after every recognition tick of the jog.
Readings.Recognized = function (recognized) {
  const core = GlemPage.Core;
  const list = core.lastRecognition();
  const n = [];
  for (let i = 0; i < list.size(); ++i) n.push(list.get(i));
  list.delete();
  const now = performance.now() / 1000;
  Readings.Points.push([now, n[2], n[3], n[4]]);
  while (Readings.Points.length && Readings.Points[0][0] < now - Readings.Seconds) Readings.Points.shift();
  Readings.Last = { State: n[0], Reported: n[1], Reading: n.slice(2, 5), Outputs: n.slice(5), Class: recognized };
  if (Readings.Open) Readings.Draw();
};

Readings.Draw = function () {
  const core = GlemPage.Core;
  const last = Readings.Last;
  if (last) {
    document.getElementById("StateLabel").textContent = core.stateName(last.State);
    document.getElementById("ReportedLabel").textContent = core.stateName(last.Reported);
    document.getElementById("AnswerLabel").textContent = core.className(last.Class) || "—";
    document.getElementById("ReadingLabel").textContent = last.Reading.map((v) => v.toFixed(3)).join("  ");
  }
  Readings.DrawStrip();
  const bars = document.getElementById("OutputBars").getContext("2d");
  const barsWidth = bars.canvas.width, barsHeight = bars.canvas.height;
  bars.fillStyle = "#ffffff";
  bars.fillRect(0, 0, barsWidth, barsHeight);
  const outputs = last ? last.Outputs : [];
  const step = barsWidth / 6;
  outputs.forEach((value, i) => {
    // Outputs run from -1 to 1 around the middle line.
    const h = Math.max(-1, Math.min(1, value)) * (barsHeight / 2 - 2);
    bars.fillStyle = Readings.BarColors[Math.min(i, 5)];
    bars.fillRect(i * step + 4, barsHeight / 2 - Math.max(h, 0), step - 8, Math.abs(h));
  });
  bars.strokeStyle = "#000000";
  bars.beginPath();
  bars.moveTo(0, barsHeight / 2);
  bars.lineTo(barsWidth, barsHeight / 2);
  bars.stroke();
};

// The strip chart as on the desktop: "Показания за последние 5 с", the time before the latest reading from
// -5 to 0 s, the value axis over the range the sensor can produce with the current spreads.
Readings.MakeStrip = function (container) {
  const font = "11px 'MS Sans Serif', sans-serif";
  const axis = { font, labelFont: font, labelSize: 14, stroke: "#000000", grid: { stroke: "#e0e0e0", width: 1 } };
  const range = () => {
    let low = 0, high = 0;
    for (let component = 0; component < 3; ++component) {
      const limits = Panels.Array(GlemPage.Core.mapRange(component));
      low = Math.min(low, limits[0]);
      high = Math.max(high, limits[1]);
    }
    const margin = (high - low) * Readings.ValueMargin;
    return [low - margin, high + margin];
  };
  return new uPlot({
    title: "Показания за последние 5 с",
    width: 400, height: 170,
    cursor: { show: false }, select: { show: false },
    legend: { live: false },
    scales: { x: { time: false, range: () => [-Readings.Seconds, 0] }, y: { range } },
    axes: [
      { ...axis, label: "время до последнего показания, с", size: 24, incrs: [1], values: (u, splits) => splits.map((t) => String(Math.round(t))) },
      { ...axis, label: "о. е.", size: 40, values: (u, splits) => splits.map((v) => v.toFixed(2)) },
    ],
    series: [{}, ...["Fx", "Fz", "My"].map((name, c) => ({ label: name, stroke: Readings.LineColors[c], width: 1.5, points: { show: false } }))],
  }, [[], [], [], []], container);
};

Readings.DrawStrip = function () {
  if (!Readings.Strip) Readings.Strip = Readings.MakeStrip(document.getElementById("StripChart"));
  const points = Readings.Points;
  const end = points.length ? points[points.length - 1][0] : 0;
  Readings.Strip.setData([points.map((p) => p[0] - end), ...[1, 2, 3].map((c) => points.map((p) => p[c]))]);
};

Readings.Wire = function () {
  document.getElementById("ReadingsClose").addEventListener("click", Readings.Close);
};
