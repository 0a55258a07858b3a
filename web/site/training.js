// TAutoLearnForm, "Процесс обучения...": the core's training session of this opening of the dialog, with
// "Обучить", "Пауза", "Продолжить", "Шаг", "Стоп" and the pass limit. The session works in slices of about
// SliceMs, so that the page answers input while a long pass runs; between two passes the page waits
// PassPeriodMs, as the desktop's timer does. After every pass the chart (uPlot) adds the excess of the
// stability test on a logarithmic axis, and the line under it gives the pass, the steps, the time and the
// share recognised.
"use strict";

const Training = {
  PassPeriodMs: 100,  // the pause between two passes; a longer pass delays the next one
  SliceMs: 15,        // the work of one slice, so that input waits at most a little longer
  MaxSamples: 1 << 20, // the most samples a slice may take
  Chart: null,        // the chart of the dialog while it is open
  // The session's states (TrainingState) and outcomes (TrainingOutcome), as the core numbers them.
  States: { Waiting: 0, Running: 1, Paused: 2, Ended: 3 },
  Outcomes: { None: 0, Finished: 1, Stopped: 2, LimitReached: 3, Diverged: 4, OutOfMemory: 5, NothingToLearn: 6 },
  // What the chart says when training has ended.
  OutcomeTexts: {
    1: "Обучение завершено",
    2: "Обучение остановлено",
    3: "Достигнут предел проходов",
    4: "Обучение разошлось",
    5: "Не хватает памяти для обучения",
    6: "В выборке нет примеров для обучения",
  },
  Silver: "#c0c0c0",
  Green: "#008000",
};

// A number with a decimal comma (a point in the English page) and the decimals given.
Training.Decimal = function (value, decimals) {
  return typeof GlemLanguage === "object" ? GlemLanguage.Number(value, decimals) : value.toFixed(decimals).replace(".", ",");
};

// A phrase in the page's language.
Training.Text = function (text) {
  return typeof GlemLanguage === "object" ? GlemLanguage.Text(text) : text;
};

// Seconds as "12,3 с" and, from a minute on, as "4 мин 05 с".
Training.Duration = function (seconds) {
  if (seconds < 60) return Training.Decimal(seconds, 1) + Training.Text(" с");
  const whole = Math.floor(seconds);
  return Training.Text("%1 мин %2 с").replace("%1", Math.floor(whole / 60)).replace("%2", String(whole % 60).padStart(2, "0"));
};

// The figures of a pass, "Проход 3 · шагов 120 · 0,4 с · распознано 75,0 %".
Training.PassText = function (report) {
  const recognised = report.Defined ? Training.Decimal(100 * report.Recognised, 1) + " %" : "—";
  return "Проход " + report.Pass + " · шагов " + (typeof GlemLanguage === "object" ? GlemLanguage.Count(report.Steps) : report.Steps.toLocaleString("ru-RU")) + " · " +
    Training.Duration(report.Seconds) + " · распознано " + recognised;
};

// The stop rule in the teacher's words, for the chart's tooltip.
Training.StopRuleText = function () {
  return "Обучение заканчивается, когда новая сеть из N нейронов промежуточного слоя сделала не меньше 6·N шагов " +
    "и ни одно изменение веса последнего шага не больше допуска " + GlemPage.Core.trainingToleranceText() +
    ". До тех пор перед каждым примером проверяется, устойчива ли сеть; кривая показывает, на сколько первое " +
    "слишком большое изменение превысило допуск (логарифмическая шкала). Пока идут первые 6·N шагов, проверки " +
    "нет и кривая лежит внизу.";
};

// The figures of the core's trainingWork as named values.
Training.Figures = function (numbers) {
  const figures = { Work: numbers[0], State: numbers[1], Outcome: numbers[2], UnderWay: numbers[3] === 1,
    Passes: numbers[4], Steps: numbers[5], Seconds: numbers[6], Training: numbers[7] === 1 };
  if (numbers.length > 8)
    figures.Report = { Pass: numbers[8], Steps: numbers[9], Seconds: numbers[10], Defined: numbers[11] === 1,
      Recognised: numbers[12], Plotted: numbers[13] === 1, Outcome: numbers[14], Excess: numbers[15],
      PassSteps: numbers[16] };
  return figures;
};

// Where the session stands now, in the same names.
Training.Now = function () {
  return Training.Figures([0, ...Panels.Array(GlemPage.Core.trainingFigures())]);
};

Training.Markup = `<h2>Процесс обучения...</h2>
  <div id="TrainingChartFrame">
    <div id="Chart1" role="img" aria-label="Превышение допуска по проходам"></div>
    <div id="TrainingLegend"></div>
    <div id="AutoLearnLabel" role="status" aria-live="polite"></div>
  </div>
  <div id="PassLabel" role="status" aria-live="polite" title="После каждого прохода: его номер, сделанные шаги обучения, время обучения (без времени паузы) и доля обучающей выборки, которую сеть распознаёт верно"></div>
  <div id="ParamsLabel" title="Параметры обучения, которые действуют сейчас; их меняет «Обучение» → «Параметры обучения...»"></div>
  <div id="PassLimitRow"><label for="PassLimitEdit" id="PassLimitLabel" title="Сколько проходов делает один запуск «Обучить»; «нет» — без предела">П<u>р</u>едел проходов:</label>
    <input id="PassLimitEdit" type="text" inputmode="numeric" role="spinbutton" aria-valuemin="0" aria-valuemax="1000000"
      value="нет" title="Сколько проходов делает один запуск «Обучить»; «нет» — без предела. Достигнув предела, обучение останавливается и сообщает об этом"></div>
  <div class="buttons">
    <button id="AutoLearnButton" title="Начать обучение: один проход по выборке каждые 100 мс, пока сеть не обучится, не будет достигнут предел проходов или обучение не остановят"><u>О</u>бучить</button>
    <button id="PauseButton" title="Приостановить обучение после текущего прохода; «Продолжить» или «Шаг» продолжают его"><u>П</u>ауза</button>
    <button id="ContinueButton" title="Продолжить приостановленное обучение">Продол<u>ж</u>ить</button>
    <button id="StepButton" title="Один проход по выборке, затем пауза"><u>Ш</u>аг</button>
    <button id="StopButton" title="Остановить обучение; сеть остаётся такой, какой её оставил последний целый проход"><u>С</u>топ</button>
    <button id="TrainingClose">Закрыть</button>
  </div>`;

// afterPass runs after every pass that adds a point, for the windows that follow the training. Resolves to
// the passes of the session when the dialog closes.
Training.Run = function (afterPass = () => {}) {
  const core = GlemPage.Core;
  return new Promise((resolve) => {
    const dialog = document.createElement("dialog");
    dialog.id = "AutoLearnForm";
    dialog.setAttribute("aria-label", "Процесс обучения...");
    dialog.innerHTML = Training.Markup;
    document.body.appendChild(dialog);
    const find = (id) => dialog.querySelector("#" + id);
    core.trainingOpen();
    const chart = Training.MakeChart(find("Chart1"), find("TrainingLegend"));
    Training.Chart = chart;
    find("TrainingChartFrame").title = Training.StopRuleText();
    find("AutoLearnLabel").title = Training.StopRuleText();
    find("PassLabel").textContent = Training.PassText({ Pass: 0, Steps: 0, Seconds: 0, Defined: false });
    find("ParamsLabel").textContent = NetParamsForm.ParamsLine(NetParamsForm.InEffect());
    Training.PassLimit(find("PassLimitEdit"), (passes) => core.trainingSetPassLimit(passes));
    let timer = 0;           // the next slice or pass, while the session has work
    let samples = [64, 64];  // samples per slice of the training and of the recognition, learnt from their speed
    let training = true;     // the next slice trains; otherwise it recognises the set after a pass
    let passBegan = 0;       // when the pass under way began, for the pause before the next
    let figures = Training.Now();
    const say = (text) => { find("AutoLearnLabel").textContent = text; };
    const update = () => {
      find("PauseButton").disabled = figures.State !== Training.States.Running;
      find("ContinueButton").disabled = figures.State !== Training.States.Paused;
      find("StopButton").disabled = figures.State !== Training.States.Running && figures.State !== Training.States.Paused;
      const due = figures.UnderWay || figures.State === Training.States.Running;
      if (due && !timer) timer = setTimeout(slice, 0);
    };
    const sayOutcome = (report) => {
      if (figures.Outcome === Training.Outcomes.None) return;
      say(Training.OutcomeTexts[figures.Outcome]);
      if (figures.Outcome === Training.Outcomes.Diverged)
        Dialogs.Message("Обучение разошлось на проходе " + report.Pass + ", шаге " + report.PassSteps +
          ": появилось бесконечное или нечисловое значение. Сеть возвращена к состоянию до этого прохода. " +
          "Скорость обучения " + NetParamsForm.NumberText(NetParamsForm.InEffect()[2]) +
          " может быть слишком велика: её меняет «Параметры обучения...» в меню «Обучение».");
    };
    const slice = () => {
      timer = 0;
      if (!dialog.open) return;
      if (!figures.UnderWay) passBegan = performance.now();
      const kind = training ? 0 : 1;
      const began = performance.now();
      figures = Training.Figures(Panels.Array(core.trainingWork(samples[kind])));
      const spent = performance.now() - began;
      // The next slice of this kind sized for SliceMs: at once smaller, larger by half at most.
      const fit = spent > 0.5 ? Math.round(samples[kind] * Training.SliceMs / spent) : samples[kind] * 2;
      samples[kind] = Math.max(1, Math.min(Training.MaxSamples, fit, Math.ceil(samples[kind] * 1.5)));
      training = !figures.UnderWay || figures.Training;
      const report = figures.Report;
      if (report) {
        find("PassLabel").textContent = Training.PassText(report);
        if (report.Plotted) chart.Add(report.Excess);
        sayOutcome(report);
        // The views that follow every training pass take this one as a call of learnPass.
        Panels.Notify("learnPass", [], report.Outcome);
        if (report.Plotted) afterPass();
      } else if (figures.Work === 0 && figures.Outcome === Training.Outcomes.LimitReached) {
        say(Training.OutcomeTexts[figures.Outcome]);
      }
      update();
      // The next pass waits for the rest of the pause after this one's beginning.
      if (report && timer) {
        clearTimeout(timer);
        timer = setTimeout(slice, Math.max(0, passBegan + Training.PassPeriodMs - performance.now()));
      }
    };
    const act = (call, clear) => () => {
      if (clear) say("");
      call();
      figures = Training.Now();
      if (figures.Outcome === Training.Outcomes.Stopped) say(Training.OutcomeTexts[figures.Outcome]);
      update();
    };
    find("AutoLearnButton").addEventListener("click", act(() => core.trainingStart(), true));
    find("PauseButton").addEventListener("click", act(() => core.trainingPause(), false));
    find("ContinueButton").addEventListener("click", act(() => core.trainingContinue(), true));
    find("StepButton").addEventListener("click", act(() => core.trainingBeginStep(), true));
    find("StopButton").addEventListener("click", act(() => core.trainingStop(), false));
    find("TrainingClose").addEventListener("click", () => dialog.close());
    // Alt and the underlined letter presses the button or goes to the field, as on the desktop.
    dialog.addEventListener("keydown", (event) => {
      if (!event.altKey || event.key.length !== 1) return;
      for (const letter of dialog.querySelectorAll("button u, label u")) {
        if (letter.textContent.toLowerCase() !== event.key.toLowerCase()) continue;
        const owner = letter.closest("button, label");
        if (owner.tagName === "LABEL") find(owner.htmlFor).focus();
        else if (!owner.disabled) owner.click();
        event.preventDefault();
        event.stopPropagation();
        return;
      }
    });
    // Closing ends the training; a pass under way is undone, so the network is as the last whole pass left it.
    dialog.addEventListener("close", () => {
      if (timer) clearTimeout(timer);
      timer = 0;
      core.trainingStop();
      const passes = Training.Now().Passes;
      chart.Destroy();
      Training.Chart = null;
      dialog.remove();
      resolve(passes);
    });
    update();
    dialog.showModal();
    find("AutoLearnButton").focus();
  });
};

// The pass limit as a spin box whose 0 reads "нет": digits typed, arrows and page keys step it. onChange(passes).
Training.PassLimit = function (input, onChange) {
  let value = 0;
  const show = () => {
    input.value = value === 0 ? Training.Text("нет") : String(value);
    input.setAttribute("aria-valuenow", String(value));
    input.setAttribute("aria-valuetext", value === 0 ? Training.Text("нет") : String(value));
  };
  const set = (passes) => {
    value = Math.max(0, Math.min(1000000, passes));
    onChange(value);
  };
  const keys = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 };
  const onKey = (event) => {
    if (!(event.key in keys)) return;
    set(value + keys[event.key]);
    show();
    event.preventDefault();
  };
  const onInput = () => {
    const digits = input.value.replace(/\D/g, "");
    set(digits ? Number(digits) : 0);
  };
  input.addEventListener("keydown", onKey);
  input.addEventListener("input", onInput);
  input.addEventListener("change", show);
  input.addEventListener("focus", () => input.select());
  show();
};

// The power of ten at or below the value, and the one at or above it.
Training.DecadeBelow = (value) => Math.pow(10, Math.floor(Math.log10(value)));
Training.DecadeAbove = (value) => Math.pow(10, Math.ceil(Math.log10(value)));

// The distance between two labels of the pass axis: the smallest of 1, 2, 5, 10, 20, ... that leaves at
// most 5 intervals.
Training.PassInterval = function (passes) {
  const top = Math.max(1, passes);
  for (let decade = 1; ; decade *= 10)
    for (const factor of [1, 2, 5]) if (decade * factor * 5 >= top) return decade * factor;
};

// A power of ten as the value axis writes it, "1e-06".
Training.DecadeText = function (value) {
  const exponent = Math.round(Math.log10(value));
  return "1e" + (exponent < 0 ? "-" : "+") + String(Math.abs(exponent)).padStart(2, "0");
};

// The desktop's chart: one green line over silver, the pass number on top titled "Обучение", the excess on a
// logarithmic axis at the left between whole decades around the points (points of no excess on its
// bottom), and below a legend that names the last value.
Training.MakeChart = function (container, legend) {
  const core = GlemPage.Core;
  const chart = { Values: [], Low: 1e-6, High: 1e-3 };
  const font = "11px 'MS Sans Serif', sans-serif";
  const axis = { font, labelFont: font, stroke: "#000000", grid: { stroke: "#a0a0a0", width: 1 }, ticks: { stroke: "#000000", width: 1 } };
  const plot = new uPlot({
    width: 420, height: 180,
    legend: { show: false }, cursor: { show: false }, select: { show: false },
    scales: {
      x: { time: false, range: () => [0, Math.max(1, chart.Values.length - 1)] },
      y: { distr: 3, log: 10, range: () => [chart.Low, chart.High] },
    },
    axes: [
      { ...axis, side: 0, label: "Обучение", labelSize: 18, labelGap: 2, size: 18, ticks: { ...axis.ticks, size: 4 },
        splits: (u, i, min, max) => {
          const step = Training.PassInterval(max);
          const splits = [];
          for (let pass = 0; pass <= max; pass += step) splits.push(pass);
          return splits;
        },
        values: (u, splits) => splits.map((pass) => String(pass)) },
      { ...axis, side: 3, size: 52,
        splits: () => {
          const splits = [];
          const high = Math.round(Math.log10(chart.High));
          for (let decade = Math.round(Math.log10(chart.Low)); decade <= high; ++decade) splits.push(Number("1e" + decade));
          return splits;
        },
        values: (u, splits) => splits.map((value) => (value ? Training.DecadeText(value) : "")) },
    ],
    series: [{}, { stroke: Training.Green, width: 1, points: { show: false } }],
  }, [[], []], container);
  const legendText = (excess) => "превышение допуска: " + core.trainingExcessText(excess);
  legend.textContent = legendText(0);
  // The value axis to whole decades around the points, at least one decade.
  const fit = () => {
    let lowest = Infinity, highest = 0;
    for (const value of chart.Values)
      if (value > 0) {
        lowest = Math.min(lowest, value);
        highest = Math.max(highest, value);
      }
    if (highest === 0) return;
    chart.Low = Training.DecadeBelow(lowest);
    chart.High = Math.max(Training.DecadeAbove(highest), chart.Low * 10);
  };
  chart.Add = function (value) {
    chart.Values.push(value);
    fit();
    const x = chart.Values.map((v, i) => i);
    const y = chart.Values.map((v) => (v > 0 ? v : chart.Low));
    plot.setData([x, y]);
    legend.textContent = legendText(value);
  };
  chart.Plot = plot;
  chart.Destroy = () => plot.destroy();
  return chart;
};
