<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>ContactClass</name>
    <message>
        <source>Нет контакта</source>
        <translation>No contact</translation>
    </message>
    <message>
        <source>Фаска</source>
        <translation>Chamfer</translation>
    </message>
    <message>
        <source>Одноточка</source>
        <translation>One-point</translation>
    </message>
    <message>
        <source>Двухточка</source>
        <translation>Two-point</translation>
    </message>
    <message>
        <source>Заклинивание</source>
        <translation>Jamming</translation>
    </message>
</context>
<context>
    <name>ContactState</name>
    <message>
        <source>Нет контакта</source>
        <translation>No contact</translation>
    </message>
    <message>
        <source>Слева поверхность</source>
        <translation>Surface on the left</translation>
    </message>
    <message>
        <source>Справа поверхность</source>
        <translation>Surface on the right</translation>
    </message>
    <message>
        <source>Слева фаска</source>
        <translation>Chamfer on the left</translation>
    </message>
    <message>
        <source>Справа фаска</source>
        <translation>Chamfer on the right</translation>
    </message>
    <message>
        <source>Слева одноточка</source>
        <translation>One-point on the left</translation>
    </message>
    <message>
        <source>Справа одноточка</source>
        <translation>One-point on the right</translation>
    </message>
    <message>
        <source>Слева двухточка</source>
        <translation>Two-point on the left</translation>
    </message>
    <message>
        <source>Справа двухточка</source>
        <translation>Two-point on the right</translation>
    </message>
    <message>
        <source>Слева заклинивание</source>
        <translation>Jammed on the left</translation>
    </message>
    <message>
        <source>Справа заклинивание</source>
        <translation>Jammed on the right</translation>
    </message>
    <message>
        <source>Слева завершена</source>
        <translation>Done on the left</translation>
    </message>
    <message>
        <source>Справа завершена</source>
        <translation>Done on the right</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>число примеров</source>
        <translation>the number of samples</translation>
    </message>
    <message>
        <source>номер класса примера</source>
        <translation>the sample&apos;s class number</translation>
    </message>
    <message>
        <source>показание датчика, десятичное число</source>
        <translation>a sensor reading, a decimal number</translation>
    </message>
    <message>
        <source>число слоёв</source>
        <translation>the number of layers</translation>
    </message>
    <message>
        <source>«+», открывающий или закрывающий слой</source>
        <translation>&quot;+&quot; opening or closing a layer</translation>
    </message>
    <message>
        <source>число нейронов слоя</source>
        <translation>the layer&apos;s neuron count</translation>
    </message>
    <message>
        <source>«|» перед числом входов</source>
        <translation>&quot;|&quot; before the input count</translation>
    </message>
    <message>
        <source>число входов слоя</source>
        <translation>the layer&apos;s input count</translation>
    </message>
    <message>
        <source>«|+», открывающий или закрывающий нейрон</source>
        <translation>&quot;|+&quot; opening or closing a neuron</translation>
    </message>
    <message>
        <source>«||» перед значением</source>
        <translation>&quot;||&quot; before a value</translation>
    </message>
    <message>
        <source>значение нейрона, десятичное число</source>
        <translation>a neuron&apos;s value, a decimal number</translation>
    </message>
    <message>
        <source>конец файла после последнего слоя</source>
        <translation>the end of the file after the last layer</translation>
    </message>
    <message>
        <source>строка вида «+Fx Mistake 10»</source>
        <translation>a line such as &quot;+Fx Mistake 10&quot;</translation>
    </message>
    <message>
        <source>ошибки нет</source>
        <translation>no error</translation>
    </message>
    <message>
        <source>такого файла или папки нет</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>нет прав доступа к файлу или его папке</source>
        <translation>no permission for the file or its folder</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>на диске не осталось места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>имя в пути длиннее, чем допускает файловая система</source>
        <translation>a name in the path is longer than the file system allows</translation>
    </message>
    <message>
        <source>путь длиннее %1 символов</source>
        <translation>the path is longer than %1 characters</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>это устройство, канал (FIFO) или сокет, а не обычный файл</source>
        <translation>this is a device, a pipe (FIFO) or a socket, not a regular file</translation>
    </message>
    <message>
        <source>файл больше %1 МБ</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>не хватает памяти для %1</source>
        <translation>not enough memory for %1</translation>
    </message>
    <message>
        <source>примера</source>
        <translation>sample</translation>
    </message>
    <message>
        <source>примеров</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>байта</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>байт</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>ошибка системы %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>текст начинается с метки порядка байтов</source>
        <translation>the text begins with a byte order mark</translation>
    </message>
    <message>
        <source>запятая стоит там, где должна быть десятичная точка</source>
        <translation>a comma stands where a decimal point belongs</translation>
    </message>
    <message>
        <source>неожиданный текст</source>
        <translation>unexpected text</translation>
    </message>
    <message>
        <source>число %1 больше количества записей после него (%2)</source>
        <translation>the number %1 is larger than the count of entries after it (%2)</translation>
    </message>
    <message>
        <source>число вне допустимого диапазона</source>
        <translation>the number is out of range</translation>
    </message>
    <message>
        <source>число бесконечно</source>
        <translation>the number is infinite</translation>
    </message>
    <message>
        <source>сеть содержит бесконечное или нечисловое значение, а такой файл не прочитает ни одна программа</source>
        <translation>the network holds an infinite or non-numeric value, and no program could read such a file</translation>
    </message>
    <message>
        <source>файл обрывается раньше времени</source>
        <translation>the file ends too early</translation>
    </message>
    <message>
        <source>у слоя %1 входов, а у слоя перед ним %2 нейронов</source>
        <translation>the layer has %1 inputs, but the layer before it has %2 neurons</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>файл не удаётся открыть или прочитать</source>
        <translation>the file cannot be opened or read</translation>
    </message>
    <message>
        <source>файл не удаётся создать или записать</source>
        <translation>the file cannot be created or written</translation>
    </message>
    <message>
        <source>содержимое файла не подходит для этой программы или файл слишком велик</source>
        <translation>the file&apos;s contents do not suit this program, or the file is too large</translation>
    </message>
    <message>
        <source>неизвестная ошибка (код %1)</source>
        <translation>unknown error (code %1)</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>, столбец %1</source>
        <translation>, column %1</translation>
    </message>
    <message>
        <source> (ожидалось: %1)</source>
        <translation> (expected: %1)</translation>
    </message>
    <message>
        <source>Не удалось открыть файл
%1

%2.</source>
        <translation>Cannot open the file
%1

%2.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл
%1

%2.</source>
        <translation>Cannot save the file
%1

%2.</translation>
    </message>
    <message>
        <source>В файле настроек
%1

разброс по %2 больше %3 %. Такие значения приняты, но показания датчика с ними теряют смысл.</source>
        <translation>In the settings file
%1

the spread of %2 is over %3 %. The values are taken, but the sensor readings lose their meaning with them.</translation>
    </message>
    <message>
        <source>строка %1: у примера %2 класс %3</source>
        <translation>line %1: sample %2 has class %3</translation>
    </message>
    <message>
        <source>, который не помещается в 8 бит; он прочитан как %1</source>
        <translation>, which does not fit in 8 bits; it is read as %1</translation>
    </message>
    <message>
        <source> и считается этим классом</source>
        <translation> and counts as that class</translation>
    </message>
    <message>
        <source>, вне 0–4</source>
        <translation>, outside 0–4</translation>
    </message>
    <message>
        <source>; он прочитан как %1</source>
        <translation>; it is read as %1</translation>
    </message>
    <message>
        <source>и ещё у %1 с классом, который не помещается в 8 бит или лежит вне 0–4</source>
        <translation>and %1 more with a class that does not fit in 8 bits or lies outside 0–4</translation>
    </message>
    <message>
        <source>Не у всех примеров класс от 0 до 4:
</source>
        <translation>Not every sample has a class from 0 to 4:
</translation>
    </message>
    <message>
        <source>.

Примеры с классом вне 0–4 не участвуют в обучении и проверке.</source>
        <translation>.

Samples with a class outside 0–4 take no part in training or checking.</translation>
    </message>
    <message>
        <source>В выборке
%1

</source>
        <translation>In the sample set
%1

</translation>
    </message>
    <message>
        <source>текст начинается с метки порядка байтов, которой в файле настроек не бывает</source>
        <translation>the text begins with a byte order mark, which a settings file never has</translation>
    </message>
    <message>
        <source>перед %1 стоят пробелы, а файл должен начинаться с него</source>
        <translation>spaces stand before %1, but the file must begin with it</translation>
    </message>
    <message>
        <source>строка начинается не с %1 (три строки — +Fx, +Fz и +My Mistake, в этом порядке)</source>
        <translation>the line does not begin with %1 (three lines: +Fx, +Fz and +My Mistake, in this order)</translation>
    </message>
    <message>
        <source>после %1 нет целого числа</source>
        <translation>no whole number after %1</translation>
    </message>
    <message>
        <source>разброс по %1 больше 4294967295</source>
        <translation>the spread of %1 is over 4294967295</translation>
    </message>
    <message>
        <source>разброс по %1 — не целое число; прочитана только целая часть</source>
        <translation>the spread of %1 is not a whole number; only the whole part is read</translation>
    </message>
    <message>
        <source>файл кончается раньше %1</source>
        <translation>the file ends before %1</translation>
    </message>
    <message>
        <source>строка %1: %2.</source>
        <translation>line %1: %2.</translation>
    </message>
    <message>
        <source> Разброс по %1 не прочитан и остался прежним.</source>
        <translation> The spread of %1 is not read and stays as it was.</translation>
    </message>
    <message>
        <source>Файл настроек
%1

прочитан не весь: </source>
        <translation>The settings file
%1

is not read in full: </translation>
    </message>
    <message>
        <source>в сети %1 слоёв — больше, чем может содержать файл такого размера: в память, отведённую для чтения, помещаются только первые %2</source>
        <translation>the network has %1 layers, more than a file of this size can hold: the memory set aside for reading holds only the first %2</translation>
    </message>
</context>
<context>
    <name>InterfaceLocale</name>
    <message>
        <source>ru_RU</source>
        <translation>en_GB</translation>
    </message>
</context>
<context>
    <name>JogSpeed</name>
    <message>
        <source>16 шагов в секунду</source>
        <translation>16 steps a second</translation>
    </message>
    <message>
        <source>32 шага в секунду</source>
        <translation>32 steps a second</translation>
    </message>
    <message>
        <source>64 шага в секунду (по умолчанию)</source>
        <translation>64 steps a second (default)</translation>
    </message>
    <message>
        <source>128 шагов в секунду</source>
        <translation>128 steps a second</translation>
    </message>
    <message>
        <source>256 шагов в секунду</source>
        <translation>256 steps a second</translation>
    </message>
    <message>
        <source>1000 шагов в секунду</source>
        <translation>1000 steps a second</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Макет ГЛЕМ на базе нейросети</source>
        <translation>GLEM neural network demonstrator</translation>
    </message>
</context>
<context>
    <name>SaveQuestions</name>
    <message>
        <source>Сохранить нейросеть?</source>
        <translation>Save the network?</translation>
    </message>
    <message>
        <source>Сохранить выборку?</source>
        <translation>Save the sample set?</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Значок программы</source>
        <translation>The program&apos;s icon</translation>
    </message>
    <message>
        <source>Название программы</source>
        <translation>The program&apos;s name</translation>
    </message>
    <message>
        <source>Макет ГЛЕМ на базе нейросети</source>
        <translation>GLEM neural network demonstrator</translation>
    </message>
    <message>
        <source>Версия программы</source>
        <translation>The program&apos;s version</translation>
    </message>
    <message>
        <source>Для чего создана программа</source>
        <translation>What the program is for</translation>
    </message>
    <message>
        <source>Данная система создана автором для подтверждения состоятельности нейронных подходов при управлении робототехническими системами</source>
        <translation>The author built this system to show that neural approaches can control robotic systems</translation>
    </message>
    <message>
        <source>Закрыть окно (Enter, Escape)</source>
        <translation>Close the window (Enter, Escape)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>TAutoLearnForm</name>
    <message>
        <source>Процесс обучения...</source>
        <translation>Training...</translation>
    </message>
    <message>
        <source>После каждого прохода: его номер, сделанные шаги обучения, время обучения (без времени паузы) и доля обучающей выборки, которую сеть распознаёт верно</source>
        <translation>After each pass: its number, the training steps made, the training time (pauses left out) and the share of the training set the network recognises correctly</translation>
    </message>
    <message>
        <source>Параметры обучения, которые действуют сейчас; их меняет «Обучение» → «Параметры обучения...»</source>
        <translation>The training parameters in effect now; &quot;Training&quot; → &quot;Training parameters...&quot; changes them</translation>
    </message>
    <message>
        <source>Сколько проходов делает один запуск «Обучить»; «нет» — без предела</source>
        <translation>How many passes one run of &quot;Train&quot; makes; &quot;none&quot; for no limit</translation>
    </message>
    <message>
        <source>П&amp;редел проходов:</source>
        <translation>Pass &amp;limit:</translation>
    </message>
    <message>
        <source>Сколько проходов делает один запуск «Обучить»; «нет» — без предела. Достигнув предела, обучение останавливается и сообщает об этом</source>
        <translation>How many passes one run of &quot;Train&quot; makes; &quot;none&quot; for no limit. At the limit training stops and says so</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Начать обучение: один проход по выборке каждые 100 мс, пока сеть не обучится, не будет достигнут предел проходов или обучение не остановят</source>
        <translation>Start training: one pass over the set every 100 ms until the network has learnt, the pass limit is reached or training is stopped</translation>
    </message>
    <message>
        <source>&amp;Обучить</source>
        <translation>&amp;Train</translation>
    </message>
    <message>
        <source>Приостановить обучение после текущего прохода; «Продолжить» или «Шаг» продолжают его</source>
        <translation>Pause training after the current pass; &quot;Continue&quot; or &quot;Step&quot; resumes it</translation>
    </message>
    <message>
        <source>&amp;Пауза</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Продолжить приостановленное обучение</source>
        <translation>Resume the paused training</translation>
    </message>
    <message>
        <source>Продол&amp;жить</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>Один проход по выборке, затем пауза</source>
        <translation>One pass over the set, then a pause</translation>
    </message>
    <message>
        <source>&amp;Шаг</source>
        <translation>St&amp;ep</translation>
    </message>
    <message>
        <source>Остановить обучение; сеть остаётся такой, какой её оставил последний целый проход</source>
        <translation>Stop training; the network stays as the last whole pass left it</translation>
    </message>
    <message>
        <source>&amp;Стоп</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>Обучение заканчивается, когда новая сеть из N нейронов промежуточного слоя сделала не меньше 6·N шагов и ни одно изменение веса последнего шага не больше допуска %1. До тех пор перед каждым примером проверяется, устойчива ли сеть; кривая показывает, на сколько первое слишком большое изменение превысило допуск (логарифмическая шкала). Пока идут первые 6·N шагов, проверки нет и кривая лежит внизу.</source>
        <translation>Training ends when a new network with N hidden neurons has made at least 6·N steps and no weight change of the last step exceeds the tolerance %1. Until then the network is checked for stability before each sample; the curve shows by how much the first change that was too large exceeded the tolerance (logarithmic scale). During the first 6·N steps there is no check and the curve lies at the bottom.</translation>
    </message>
    <message>
        <source>Обучение завершено</source>
        <translation>Training complete</translation>
    </message>
    <message>
        <source>Обучение остановлено</source>
        <translation>Training stopped</translation>
    </message>
    <message>
        <source>Достигнут предел проходов</source>
        <translation>Pass limit reached</translation>
    </message>
    <message>
        <source>Обучение разошлось</source>
        <translation>Training diverged</translation>
    </message>
    <message>
        <source>Не хватает памяти для обучения</source>
        <translation>Not enough memory to train</translation>
    </message>
    <message>
        <source>В выборке нет примеров для обучения</source>
        <translation>No samples in the set to train on</translation>
    </message>
    <message>
        <source>Обучение</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>превышение допуска: %1</source>
        <translation>excess over the tolerance: %1</translation>
    </message>
    <message>
        <source>Проход %1 · шагов %2 · %3 · распознано %4</source>
        <translation>Pass %1 · steps %2 · %3 · recognised %4</translation>
    </message>
    <message>
        <source>Обучение разошлось на проходе %1, шаге %2: появилось бесконечное или нечисловое значение. Сеть возвращена к состоянию до этого прохода. Скорость обучения %3 может быть слишком велика: её меняет «Параметры обучения...» в меню «Обучение».</source>
        <translation>Training diverged in pass %1, step %2: an infinite or non-numeric value appeared. The network is back as it was before this pass. The learning rate %3 may be too large: &quot;Training parameters...&quot; in the menu &quot;Training&quot; changes it.</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Случайная погрешность каждой составляющей показания, в процентах</source>
        <translation>The random error of each part of the reading, in percent</translation>
    </message>
    <message>
        <source>Погрешности датчика</source>
        <translation>Sensor errors</translation>
    </message>
    <message>
        <source>Погрешность боковой силы Fx, в процентах</source>
        <translation>The error of the side force Fx, in percent</translation>
    </message>
    <message>
        <source>Разброс по Fx (%)</source>
        <translation>Fx spread (%)</translation>
    </message>
    <message>
        <source>Погрешность осевой силы Fz, в процентах</source>
        <translation>The error of the axial force Fz, in percent</translation>
    </message>
    <message>
        <source>Разброс по Fz (%)</source>
        <translation>Fz spread (%)</translation>
    </message>
    <message>
        <source>Погрешность момента My, в процентах</source>
        <translation>The error of the moment My, in percent</translation>
    </message>
    <message>
        <source>Разброс по My (%)</source>
        <translation>My spread (%)</translation>
    </message>
    <message>
        <source>Целое число процентов; 0 — без погрешности</source>
        <translation>A whole number of percent; 0 for no error</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Принять погрешности; следующее показание датчика учтёт их</source>
        <translation>Accept the errors; the next sensor reading uses them</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Введите число больше 0</source>
        <translation>Enter a number above 0</translation>
    </message>
</context>
<context>
    <name>TDecisionMapForm</name>
    <message>
        <source>Карта решений</source>
        <translation>Decision map</translation>
    </message>
    <message>
        <source>Составляющая показания по горизонтальной оси карты</source>
        <translation>The reading&apos;s component along the map&apos;s horizontal axis</translation>
    </message>
    <message>
        <source>По &amp;горизонтали:</source>
        <translation>&amp;Horizontal:</translation>
    </message>
    <message>
        <source>Составляющая показания по вертикальной оси карты</source>
        <translation>The reading&apos;s component along the map&apos;s vertical axis</translation>
    </message>
    <message>
        <source>По &amp;вертикали:</source>
        <translation>&amp;Vertical:</translation>
    </message>
    <message>
        <source>Значение третьей составляющей, при котором построена карта</source>
        <translation>The value of the third component the map is drawn at</translation>
    </message>
    <message>
        <source>Задаёт третью составляющую показания</source>
        <translation>Sets the reading&apos;s third component</translation>
    </message>
    <message>
        <source>Каждая точка плоскости окрашена в цвет класса, который даёт сеть</source>
        <translation>Each point of the plane has the colour of the class the network gives it</translation>
    </message>
    <message>
        <source>Цвета классов</source>
        <translation>Class colours</translation>
    </message>
    <message>
        <source>Что означают точки и значки на карте</source>
        <translation>What the dots and marks on the map mean</translation>
    </message>
    <message>
        <source>Точки — примеры выборки в цвете их метки, × — пример распознан неверно, ◆ — номинальные показания состояний, кольцо — текущее показание.</source>
        <translation>Dots: the set&apos;s samples in their label&apos;s colour; ×: a sample recognised wrongly; ◆: the states&apos; nominal readings; ring: the current reading.</translation>
    </message>
    <message>
        <source>Ход построения карты</source>
        <translation>How far the map is computed</translation>
    </message>
    <message>
        <source>Сохранить карту в файл PNG</source>
        <translation>Save the map to a PNG file</translation>
    </message>
    <message>
        <source>&amp;Сохранить PNG...</source>
        <translation>&amp;Save PNG...</translation>
    </message>
    <message>
        <source>Сохранить карту</source>
        <translation>Save the map</translation>
    </message>
    <message>
        <source>Нет сети, пригодной для распознавания</source>
        <translation>No network fit for recognition</translation>
    </message>
    <message>
        <source>Для этих разбросов датчика карту построить нельзя</source>
        <translation>No map can be drawn for these sensor spreads</translation>
    </message>
    <message>
        <source>Карта вычисляется...</source>
        <translation>Computing the map...</translation>
    </message>
    <message>
        <source>Карта вычисляется: %1 %</source>
        <translation>Computing the map: %1 %</translation>
    </message>
    <message>
        <source>Карта %1 × %1 точек; %2 = %3 о. е.</source>
        <translation>Map of %1 × %1 points; %2 = %3 r.u.</translation>
    </message>
    <message>
        <source>карта ещё вычисляется (готово %1 %)</source>
        <translation>the map is still being computed (%1 % done)</translation>
    </message>
    <message>
        <source>не удалось закодировать изображение PNG</source>
        <translation>the PNG image could not be encoded</translation>
    </message>
    <message>
        <source>Карта ещё вычисляется (готово %1 %). Сохраните её, когда она будет готова.</source>
        <translation>The map is still being computed (%1 % done). Save it when it is ready.</translation>
    </message>
    <message>
        <source>Не удалось сохранить карту в файл «%1»: %2</source>
        <translation>Cannot save the map to the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>TDecisionMapView</name>
    <message>
        <source>, о. е.</source>
        <translation>, r.u.</translation>
    </message>
</context>
<context>
    <name>TEvaluationForm</name>
    <message>
        <source>Проверка сети</source>
        <translation>Network check</translation>
    </message>
    <message>
        <source>Какую выборку проверять текущей сетью</source>
        <translation>Which set the current network is checked on</translation>
    </message>
    <message>
        <source>Выборка:</source>
        <translation>Set:</translation>
    </message>
    <message>
        <source>Проверить сеть на выборке, на которой она обучается</source>
        <translation>Check the network on the set it is trained on</translation>
    </message>
    <message>
        <source>&amp;обучающая</source>
        <translation>&amp;training</translation>
    </message>
    <message>
        <source>Проверить сеть на проверочной выборке из файла, на которой она не обучалась</source>
        <translation>Check the network on a check set from a file, which it was not trained on</translation>
    </message>
    <message>
        <source>&amp;проверочная</source>
        <translation>&amp;check</translation>
    </message>
    <message>
        <source>Прочитать проверочную выборку из файла *.pat</source>
        <translation>Read a check set from a *.pat file</translation>
    </message>
    <message>
        <source>&amp;Открыть проверочную...</source>
        <translation>&amp;Open check set...</translation>
    </message>
    <message>
        <source>Проверяемая выборка и число примеров в ней</source>
        <translation>The set being checked and its number of samples</translation>
    </message>
    <message>
        <source>Доля примеров, которые сеть распознаёт верно</source>
        <translation>The share of samples the network recognises correctly</translation>
    </message>
    <message>
        <source>Примеры с меткой вне классов 0–4: они не проверяются</source>
        <translation>Samples labelled outside classes 0–4: they are not checked</translation>
    </message>
    <message>
        <source>По каждому классу: число примеров, точность, полнота и F1</source>
        <translation>For each class: the number of samples, precision, recall and F1</translation>
    </message>
    <message>
        <source>Как читать матрицу ошибок</source>
        <translation>How to read the confusion matrix</translation>
    </message>
    <message>
        <source>Матрица ошибок: строки — метка примера, столбцы — ответ сети, в клетках — число примеров</source>
        <translation>Confusion matrix: rows are the sample&apos;s label, columns the network&apos;s answer, cells the number of samples</translation>
    </message>
    <message>
        <source>Сколько примеров каждого класса сеть относит к каждому классу; на диагонали — верные ответы. Щелчок по клетке выделяет её примеры обучающей выборки</source>
        <translation>How many samples of each class the network puts in each class; the diagonal holds the right answers. A click on a cell selects its samples of the training set</translation>
    </message>
    <message>
        <source>Доля распознанных примеров после каждого прохода обучения</source>
        <translation>The share of samples recognised after each training pass</translation>
    </message>
    <message>
        <source>Примеров</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Точность, %</source>
        <translation>Precision, %</translation>
    </message>
    <message>
        <source>Полнота, %</source>
        <translation>Recall, %</translation>
    </message>
    <message>
        <source>Верно распознано по проходам обучения</source>
        <translation>Recognised correctly by training pass</translation>
    </message>
    <message>
        <source>обучающая выборка</source>
        <translation>training set</translation>
    </message>
    <message>
        <source>проверочная выборка</source>
        <translation>check set</translation>
    </message>
    <message>
        <source>проход</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>Открыть проверочную выборку</source>
        <translation>Open a check set</translation>
    </message>
    <message>
        <source>Сеть проверяется: %1 % примеров…</source>
        <translation>Checking the network: %1 % of the samples…</translation>
    </message>
    <message>
        <source>Проверочная выборка «%1», примеров: %2; на ней сеть не обучается.</source>
        <translation>Check set &quot;%1&quot;, samples: %2; the network is not trained on it.</translation>
    </message>
    <message>
        <source>Обучающая выборка, примеров: %1.</source>
        <translation>Training set, samples: %1.</translation>
    </message>
    <message>
        <source>Нет сети, пригодной для распознавания</source>
        <translation>No network fit for recognition</translation>
    </message>
    <message>
        <source>В выборке нет примеров с метками 0–4</source>
        <translation>No samples in the set are labelled 0–4</translation>
    </message>
    <message>
        <source>Верно распознано: %1 % (%2 из %3)</source>
        <translation>Recognised correctly: %1 % (%2 of %3)</translation>
    </message>
    <message>
        <source>Пропущено примеров с меткой вне 0–4: %1</source>
        <translation>Samples skipped for a label outside 0–4: %1</translation>
    </message>
    <message>
        <source>Примеры проверочной выборки не выделяются</source>
        <translation>The check set&apos;s samples cannot be selected</translation>
    </message>
    <message>
        <source>Примеров: %1. Щелчок выделяет их в окне «Выборка» и отмечает на карте решений</source>
        <translation>Samples: %1. A click selects them in the window &quot;Sample set&quot; and marks them on the decision map</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Что делают режимы, кнопки и цвета, что показывает датчик для каждого класса, и урок в десять шагов</source>
        <translation>What the modes, buttons and colours do, what the sensor shows for each class, and a lesson in ten steps</translation>
    </message>
    <message>
        <source>Закрыть справку; F1 в главном окне откроет её снова</source>
        <translation>Close the help; F1 in the main window opens it again</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Класс</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Состояния</source>
        <translation>States</translation>
    </message>
</context>
<context>
    <name>TInputNumbElemForm</name>
    <message>
        <source>Введите длину выборки</source>
        <translation>Sample set size</translation>
    </message>
    <message>
        <source>Сколько случайных примеров создать</source>
        <translation>How many random samples to make</translation>
    </message>
    <message>
        <source>Введите длину</source>
        <translation>Enter the size</translation>
    </message>
    <message>
        <source>генерируемой выборки</source>
        <translation>of the generated set</translation>
    </message>
    <message>
        <source>Целое число; новая выборка заменит текущую</source>
        <translation>A whole number; the new set replaces the current one</translation>
    </message>
    <message>
        <source>Новые примеры добавляются в конец текущей выборки, а не заменяют её</source>
        <translation>The new samples go to the end of the current set instead of replacing it</translation>
    </message>
    <message>
        <source>Добавить к текущей выборке</source>
        <translation>Add to the current set</translation>
    </message>
    <message>
        <source>Среди новых примеров будут и примеры класса «Нет контакта» (свободный штифт)</source>
        <translation>The new samples include samples of the class &quot;No contact&quot; (a free peg)</translation>
    </message>
    <message>
        <source>Включить «Нет контакта»</source>
        <translation>Include &quot;No contact&quot;</translation>
    </message>
    <message>
        <source>Создать выборку из этого числа примеров</source>
        <translation>Make a set of this many samples</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Введите число больше 0</source>
        <translation>Enter a number above 0</translation>
    </message>
</context>
<context>
    <name>TInputParmForm</name>
    <message>
        <source>Задайте параметры</source>
        <translation>Set the parameters</translation>
    </message>
    <message>
        <source>Сколько нейронов будет в промежуточном слое новой сети</source>
        <translation>How many neurons the new network&apos;s hidden layer has</translation>
    </message>
    <message>
        <source>Введите количество нейронов</source>
        <translation>Enter the neuron count</translation>
    </message>
    <message>
        <source>промежуточного слоя</source>
        <translation>of the hidden layer</translation>
    </message>
    <message>
        <source>Целое число больше 0; чем больше нейронов, тем дольше обучение</source>
        <translation>A whole number above 0; more neurons train longer</translation>
    </message>
    <message>
        <source>Создать новую сеть с этим числом нейронов</source>
        <translation>Make a new network with this many neurons</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Введите число больше 0</source>
        <translation>Enter a number above 0</translation>
    </message>
</context>
<context>
    <name>TLearnForm</name>
    <message>
        <source>Задайте состояние манипулятора</source>
        <translation>Set the manipulator&apos;s state</translation>
    </message>
    <message>
        <source>Класс, с которым показание войдёт в выборку</source>
        <translation>The class the reading joins the set with</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Класс 0: штырь ничего не касается или стоит на поверхности</source>
        <translation>Class 0: the peg touches nothing or stands on the surface</translation>
    </message>
    <message>
        <source>Контакт отстуствует</source>
        <translation>No contact</translation>
    </message>
    <message>
        <source>Класс 1: угол штыря на фаске</source>
        <translation>Class 1: the peg&apos;s corner is on the chamfer</translation>
    </message>
    <message>
        <source>Касание фаски</source>
        <translation>Chamfer contact</translation>
    </message>
    <message>
        <source>Класс 2: сторона штыря опирается на кромку отверстия</source>
        <translation>Class 2: the peg&apos;s side rests on the hole&apos;s edge</translation>
    </message>
    <message>
        <source>Одноточечный контакт</source>
        <translation>Contact at one point</translation>
    </message>
    <message>
        <source>Класс 3: штырь касается кромки и противоположной стенки</source>
        <translation>Class 3: the peg touches the edge and the opposite wall</translation>
    </message>
    <message>
        <source>Двухточечный контакт</source>
        <translation>Contact at two points</translation>
    </message>
    <message>
        <source>Класс 4: штырь заклинило в отверстии</source>
        <translation>Class 4: the peg is jammed in the hole</translation>
    </message>
    <message>
        <source>Заклинивание</source>
        <translation>Peg jammed</translation>
    </message>
    <message>
        <source>Добавить показание с выбранным классом в выборку</source>
        <translation>Add the reading with the chosen class to the set</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Макет ГЛЕМ на базе нейросети</source>
        <translation>GLEM neural network demonstrator</translation>
    </message>
    <message>
        <source>Сцена: штырь над деталью с отверстием. Красный — контакт, зелёный кружок — свободный угол, весь контур зелёный — штырь вставлен</source>
        <translation>The scene: a peg over a part with a hole. Red is contact, a green circle a free corner, an all-green outline an inserted peg</translation>
    </message>
    <message>
        <source>Как кнопки движения перемещают штырь</source>
        <translation>How the jog buttons move the peg</translation>
    </message>
    <message>
        <source>Режимы</source>
        <translation>Modes</translation>
    </message>
    <message>
        <source>Кнопки двигают штырь вдоль осей экрана</source>
        <translation>The buttons move the peg along the screen&apos;s axes</translation>
    </message>
    <message>
        <source>Режим X-Y</source>
        <translation>X-Y mode</translation>
    </message>
    <message>
        <source>Кнопки двигают штырь вдоль его собственной оси и поперёк неё</source>
        <translation>The buttons move the peg along its own axis and across it</translation>
    </message>
    <message>
        <source>Режим схвата</source>
        <translation>Gripper mode</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется вверх (в режиме схвата — вдоль своей оси, от отверстия)</source>
        <translation>Hold down: the peg moves up (in gripper mode along its axis, away from the hole)</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>Вверх (в режиме схвата — вдоль оси штыря). Держите кнопку мышью или клавишу «↑»; щелчок — один шаг.</source>
        <translation>Up (in gripper mode along the peg&apos;s axis). Hold the button with the mouse or the key &quot;↑&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется влево (в режиме схвата — поперёк своей оси)</source>
        <translation>Hold down: the peg moves left (in gripper mode across its axis)</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Left</translation>
    </message>
    <message>
        <source>Влево (в режиме схвата — поперёк оси штыря). Держите кнопку мышью или клавишу «←»; щелчок — один шаг.</source>
        <translation>Left (in gripper mode across the peg&apos;s axis). Hold the button with the mouse or the key &quot;←&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь поворачивается по часовой стрелке, верх отклоняется влево</source>
        <translation>Hold down: the peg turns clockwise, its top leaning left</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Поворот: верх штыря наклоняется влево. Держите кнопку мышью или клавишу «,» («&lt;»); щелчок — один шаг.</source>
        <translation>Turn: the peg&apos;s top leans left. Hold the button with the mouse or the key &quot;,&quot; (&quot;&lt;&quot;); a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь поворачивается против часовой стрелки, верх отклоняется вправо</source>
        <translation>Hold down: the peg turns anticlockwise, its top leaning right</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Поворот: верх штыря наклоняется вправо. Держите кнопку мышью или клавишу «.» («&gt;»); щелчок — один шаг.</source>
        <translation>Turn: the peg&apos;s top leans right. Hold the button with the mouse or the key &quot;.&quot; (&quot;&gt;&quot;); a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется вправо (в режиме схвата — поперёк своей оси)</source>
        <translation>Hold down: the peg moves right (in gripper mode across its axis)</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Right</translation>
    </message>
    <message>
        <source>Вправо (в режиме схвата — поперёк оси штыря). Держите кнопку мышью или клавишу «→»; щелчок — один шаг.</source>
        <translation>Right (in gripper mode across the peg&apos;s axis). Hold the button with the mouse or the key &quot;→&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется вниз (в режиме схвата — вдоль своей оси, к отверстию)</source>
        <translation>Hold down: the peg moves down (in gripper mode along its axis, towards the hole)</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>&amp;Down</translation>
    </message>
    <message>
        <source>Вниз (в режиме схвата — вдоль оси штыря). Держите кнопку мышью или клавишу «↓»; щелчок — один шаг.</source>
        <translation>Down (in gripper mode along the peg&apos;s axis). Hold the button with the mouse or the key &quot;↓&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Класс контакта, который нейросеть распознала по показанию датчика во время движения</source>
        <translation>The contact class the network recognises from the sensor reading while the peg moves</translation>
    </message>
    <message>
        <source>Выход нейросети</source>
        <translation>Network output</translation>
    </message>
    <message>
        <source>Добавить текущее показание датчика в обучающую выборку с выбранным классом</source>
        <translation>Add the current sensor reading to the training set with the chosen class</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Обучение</source>
        <translation>&amp;Training</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Масштаб</source>
        <translation>&amp;Scale</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Новая сеть...</source>
        <translation>&amp;New network...</translation>
    </message>
    <message>
        <source>&amp;Открыть сеть...</source>
        <translation>&amp;Open network...</translation>
    </message>
    <message>
        <source>&amp;Сохранить сеть</source>
        <translation>&amp;Save network</translation>
    </message>
    <message>
        <source>Сохранить сеть &amp;как...</source>
        <translation>Save network &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Обучить по выборке...</source>
        <translation>&amp;Train on the set...</translation>
    </message>
    <message>
        <source>&amp;Генерировать новую выборку...</source>
        <translation>&amp;Generate a new set...</translation>
    </message>
    <message>
        <source>&amp;Открыть выборку...</source>
        <translation>&amp;Open sample set...</translation>
    </message>
    <message>
        <source>&amp;Сохранить выборку...</source>
        <translation>&amp;Save sample set...</translation>
    </message>
    <message>
        <source>Сохранить выборку &amp;как...</source>
        <translation>Save sample set &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Точность датчика...</source>
        <translation>Sensor &amp;accuracy...</translation>
    </message>
    <message>
        <source>&amp;Сохранить настройки...</source>
        <translation>&amp;Save settings...</translation>
    </message>
    <message>
        <source>&amp;Загрузить настройки...</source>
        <translation>&amp;Load settings...</translation>
    </message>
    <message>
        <source>&amp;Проверка сети</source>
        <translation>Network &amp;check</translation>
    </message>
    <message>
        <source>&amp;Карта решений</source>
        <translation>&amp;Decision map</translation>
    </message>
    <message>
        <source>П&amp;оказания датчика</source>
        <translation>Sensor &amp;readings</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>150 %</source>
        <translation>150 %</translation>
    </message>
    <message>
        <source>200 %</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>300 %</source>
        <translation>300 %</translation>
    </message>
    <message>
        <source>&amp;Контрастная сцена</source>
        <translation>High-&amp;contrast scene</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help contents</translation>
    </message>
    <message>
        <source>&amp;Выборка</source>
        <translation>Sample s&amp;et</translation>
    </message>
    <message>
        <source>Отменить изменение выборки</source>
        <translation>Undo the change of the set</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Повторить изменение выборки</source>
        <translation>Redo the change of the set</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Не выбирать состояние при разметке</source>
        <translation>Do not preselect the state when labelling</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Новая &amp;многослойная сеть...</source>
        <translation>New &amp;multilayer network...</translation>
    </message>
    <message>
        <source>Новая сеть с несколькими промежуточными слоями, например 3-8-8-6</source>
        <translation>A new network with several hidden layers, such as 3-8-8-6</translation>
    </message>
    <message>
        <source>&amp;Параметры обучения...</source>
        <translation>Training &amp;parameters...</translation>
    </message>
    <message>
        <source>Функция активации, скорость обучения, инерция, крутизна и допуск; действуют до конца сеанса</source>
        <translation>The activation, learning rate, momentum, gain and tolerance; they hold until the session ends</translation>
    </message>
    <message>
        <source>&amp;Устройство сети</source>
        <translation>&amp;Network structure</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>&amp;Скорость движения</source>
        <translation>&amp;Jog speed</translation>
    </message>
    <message>
        <source>&amp;Исходное положение</source>
        <translation>&amp;Home position</translation>
    </message>
    <message>
        <source>Не удалось создать сеть из %1 нейронов промежуточного слоя; прежняя сеть сохранена.</source>
        <translation>Cannot make a network with %1 hidden neurons; the previous network is kept.</translation>
    </message>
    <message>
        <source>Новая многослойная сеть</source>
        <translation>New multilayer network</translation>
    </message>
    <message>
        <source>Размеры промежуточных слоёв через запятую,
например 8,8 для сети 3-8-8-6:</source>
        <translation>The hidden layers&apos; sizes separated by commas,
for example 8,8 for a 3-8-8-6 network:</translation>
    </message>
    <message>
        <source>Введите от 1 до %1 целых чисел больше 0 через запятую, например 8,8.</source>
        <translation>Enter 1 to %1 whole numbers above 0 separated by commas, for example 8,8.</translation>
    </message>
    <message>
        <source>Не удалось создать сеть %1; прежняя сеть сохранена.</source>
        <translation>Cannot make the network %1; the previous network is kept.</translation>
    </message>
</context>
<context>
    <name>TMapPlaneControls</name>
    <message>
        <source>%1 = %2 о. е.</source>
        <translation>%1 = %2 r.u.</translation>
    </message>
</context>
<context>
    <name>TNetParamsForm</name>
    <message>
        <source>Параметры обучения</source>
        <translation>Training parameters</translation>
    </message>
    <message>
        <source>Функция, которая превращает взвешенную сумму s входов нейрона в его выход y</source>
        <translation>The function that turns the weighted sum s of a neuron&apos;s inputs into its output y</translation>
    </message>
    <message>
        <source>&amp;Функция активации:</source>
        <translation>&amp;Activation function:</translation>
    </message>
    <message>
        <source>Функция, которая превращает взвешенную сумму s входов нейрона в его выход y; под списком — её формула</source>
        <translation>The function that turns the weighted sum s of a neuron&apos;s inputs into its output y; its formula is under the list</translation>
    </message>
    <message>
        <source>Формула выбранной функции: s — взвешенная сумма входов, g — крутизна</source>
        <translation>The chosen function&apos;s formula: s is the weighted sum of the inputs, g the gain</translation>
    </message>
    <message>
        <source>Множитель каждого изменения веса: чем больше, тем быстрее и тем неустойчивее обучение; не меньше 0</source>
        <translation>The factor of every weight change: the larger, the faster and the less stable the training; at least 0</translation>
    </message>
    <message>
        <source>&amp;Скорость обучения:</source>
        <translation>&amp;Learning rate:</translation>
    </message>
    <message>
        <source>Доля прежнего изменения веса в новом: от 0 (без инерции) до числа меньше 1</source>
        <translation>The share of the previous weight change in the new one: from 0 (no momentum) to a number below 1</translation>
    </message>
    <message>
        <source>&amp;Инерция:</source>
        <translation>&amp;Momentum:</translation>
    </message>
    <message>
        <source>Крутизна g логистической функции; больше 0. Для других функций не используется</source>
        <translation>The gain g of the logistic function; above 0. Other functions do not use it</translation>
    </message>
    <message>
        <source>&amp;Крутизна g:</source>
        <translation>&amp;Gain g:</translation>
    </message>
    <message>
        <source>Наибольшее изменение веса, при котором сеть считается устойчивой и обучение заканчивается; не меньше 0</source>
        <translation>The largest weight change at which the network counts as stable and training ends; at least 0</translation>
    </message>
    <message>
        <source>&amp;Допуск:</source>
        <translation>&amp;Tolerance:</translation>
    </message>
    <message>
        <source>Почему значения не приняты</source>
        <translation>Why the values were refused</translation>
    </message>
    <message>
        <source>Показать значения, с которыми программа запускается: тангенс, 0,01, инерция 0, крутизна 2, допуск 0,0001</source>
        <translation>Show the values the program starts with: tangent, 0.01, momentum 0, gain 2, tolerance 0.0001</translation>
    </message>
    <message>
        <source>&amp;Исходные значения</source>
        <translation>&amp;Defaults</translation>
    </message>
    <message>
        <source>Принять значения; они действуют до конца сеанса (Enter)</source>
        <translation>Accept the values; they hold until the end of the session (Enter)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Закрыть, ничего не меняя (Esc)</source>
        <translation>Close without changing anything (Esc)</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Скорость обучения</source>
        <translation>Learning rate</translation>
    </message>
    <message>
        <source>Инерция</source>
        <translation>Momentum</translation>
    </message>
    <message>
        <source>Крутизна</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Допуск</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>%1: «%2» — не число; введите, например, %3</source>
        <translation>%1: &quot;%2&quot; is not a number; enter, for example, %3</translation>
    </message>
    <message>
        <source>Выберите функцию активации</source>
        <translation>Choose an activation function</translation>
    </message>
    <message>
        <source>Крутизна должна быть больше 0</source>
        <translation>The gain must be above 0</translation>
    </message>
    <message>
        <source>Скорость обучения не может быть отрицательной</source>
        <translation>The learning rate cannot be negative</translation>
    </message>
    <message>
        <source>Инерция должна быть не меньше 0 и меньше 1</source>
        <translation>The momentum must be at least 0 and below 1</translation>
    </message>
    <message>
        <source>Допуск не может быть отрицательным</source>
        <translation>The tolerance cannot be negative</translation>
    </message>
    <message>
        <source>Логистическая</source>
        <translation>Logistic</translation>
    </message>
    <message>
        <source>Гиперболический тангенс</source>
        <translation>Hyperbolic tangent</translation>
    </message>
    <message>
        <source>Пороговая</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Линейная с насыщением</source>
        <translation>Saturating linear</translation>
    </message>
    <message>
        <source>1/(e^(−g·s)+1) − 0,5</source>
        <translation>1/(e^(−g·s)+1) − 0.5</translation>
    </message>
    <message>
        <source>±0,5 по знаку s</source>
        <translation>±0.5 by the sign of s</translation>
    </message>
    <message>
        <source>s в пределах ±0,5</source>
        <translation>s within ±0.5</translation>
    </message>
    <message>
        <source>%1 · скорость %2 · инерция %3 · допуск %4</source>
        <translation>%1 · rate %2 · momentum %3 · tolerance %4</translation>
    </message>
</context>
<context>
    <name>TNetworkView</name>
    <message>
        <source>Входы</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Выходы</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Слой %1</source>
        <translation>Layer %1</translation>
    </message>
    <message>
        <source>не показано: %1</source>
        <translation>not shown: %1</translation>
    </message>
    <message>
        <source>… слоёв не показано: %1</source>
        <translation>… layers not shown: %1</translation>
    </message>
</context>
<context>
    <name>TNetworkViewForm</name>
    <message>
        <source>Устройство сети</source>
        <translation>Network structure</translation>
    </message>
    <message>
        <source>Составляющая показания по горизонтали карт нейронов</source>
        <translation>The reading&apos;s component across the neurons&apos; maps</translation>
    </message>
    <message>
        <source>По &amp;горизонтали:</source>
        <translation>&amp;Horizontal:</translation>
    </message>
    <message>
        <source>Составляющая показания по вертикали карт нейронов</source>
        <translation>The reading&apos;s component up the neurons&apos; maps</translation>
    </message>
    <message>
        <source>По &amp;вертикали:</source>
        <translation>&amp;Vertical:</translation>
    </message>
    <message>
        <source>Значение третьей составляющей, при котором построены карты</source>
        <translation>The value of the third component the maps are drawn at</translation>
    </message>
    <message>
        <source>Задаёт третью составляющую показания</source>
        <translation>Sets the reading&apos;s third component</translation>
    </message>
    <message>
        <source>Нейроны сети по слоям с картами их выходов; линии — веса: синие положительные, оранжевые отрицательные, чем толще, тем больше. Щелчок по нейрону показывает его карту крупно</source>
        <translation>The network&apos;s neurons by layer with maps of their outputs; lines are weights: blue positive, orange negative, the thicker the larger. A click on a neuron shows its map large</translation>
    </message>
    <message>
        <source>Выбранный нейрон</source>
        <translation>The chosen neuron</translation>
    </message>
    <message>
        <source>Щёлкните по нейрону</source>
        <translation>Click a neuron</translation>
    </message>
    <message>
        <source>Карта выхода выбранного нейрона: синий — выход больше нуля, оранжевый — меньше</source>
        <translation>The chosen neuron&apos;s output map: blue where the output is above zero, orange below</translation>
    </message>
    <message>
        <source>Веса выбранного нейрона: входные и выходные, к показанным нейронам</source>
        <translation>The chosen neuron&apos;s weights, in and out, to the neurons shown</translation>
    </message>
    <message>
        <source>Размеры сети и карт</source>
        <translation>The sizes of the network and the maps</translation>
    </message>
    <message>
        <source>вход %1</source>
        <translation>input %1</translation>
    </message>
    <message>
        <source>выход %1</source>
        <translation>output %1</translation>
    </message>
    <message>
        <source>нейрон %1 слоя %2</source>
        <translation>neuron %1 of layer %2</translation>
    </message>
    <message>
        <source>Нет сети с тремя входами</source>
        <translation>No network with three inputs</translation>
    </message>
    <message>
        <source>Сеть %1; карты %2 × %2 точек</source>
        <translation>Network %1; maps of %2 × %2 points</translation>
    </message>
    <message>
        <source>Сеть %1; карты не строятся: сеть слишком велика</source>
        <translation>Network %1; no maps: the network is too large</translation>
    </message>
    <message>
        <source>Щёлкните по нейрону, чтобы увидеть его карту и веса</source>
        <translation>Click a neuron to see its map and weights</translation>
    </message>
    <message>
        <source>Входные веса:</source>
        <translation>Input weights:</translation>
    </message>
    <message>
        <source>  от %1: %2</source>
        <translation>  from %1: %2</translation>
    </message>
    <message>
        <source>  от слоёв, которые не показаны</source>
        <translation>  from layers that are not shown</translation>
    </message>
    <message>
        <source>  и от %1 не показанных нейронов</source>
        <translation>  and from %1 neurons not shown</translation>
    </message>
    <message>
        <source>Выходные веса:</source>
        <translation>Output weights:</translation>
    </message>
    <message>
        <source>  к %1: %2</source>
        <translation>  to %1: %2</translation>
    </message>
    <message>
        <source>  и к %1 не показанным нейронам</source>
        <translation>  and to %1 neurons not shown</translation>
    </message>
</context>
<context>
    <name>TReadingsForm</name>
    <message>
        <source>Показания датчика</source>
        <translation>Sensor readings</translation>
    </message>
    <message>
        <source>Состояние контакта по геометрии сцены</source>
        <translation>The contact state from the scene&apos;s geometry</translation>
    </message>
    <message>
        <source>Состояние контакта:</source>
        <translation>Contact state:</translation>
    </message>
    <message>
        <source>Состояние, по которому датчик формирует показание</source>
        <translation>The state the sensor makes its reading from</translation>
    </message>
    <message>
        <source>Передано датчику:</source>
        <translation>Given to the sensor:</translation>
    </message>
    <message>
        <source>Класс, который распознала сеть</source>
        <translation>The class the network recognised</translation>
    </message>
    <message>
        <source>Ответ сети:</source>
        <translation>Network&apos;s answer:</translation>
    </message>
    <message>
        <source>Последнее показание датчика Fx, Fz, My в относительных единицах</source>
        <translation>The sensor&apos;s latest reading Fx, Fz, My in relative units</translation>
    </message>
    <message>
        <source>Показание:</source>
        <translation>Reading:</translation>
    </message>
    <message>
        <source>Fx, Fz и My за последние 5 секунд движения</source>
        <translation>Fx, Fz and My over the last 5 seconds of movement</translation>
    </message>
    <message>
        <source>Шесть выходов сети; ответ — класс, чей образец ближе всего к первым пяти</source>
        <translation>The network&apos;s six outputs; the answer is the class whose pattern is nearest the first five</translation>
    </message>
    <message>
        <source>Показания за последние 5 с</source>
        <translation>Readings over the last 5 s</translation>
    </message>
    <message>
        <source>время до последнего показания, с</source>
        <translation>time before the latest reading, s</translation>
    </message>
    <message>
        <source>о. е.</source>
        <translation>r.u.</translation>
    </message>
    <message>
        <source>Выходы сети: цель своего класса +0.5, остальных −0.5</source>
        <translation>Network outputs: target +0.5 for its own class, −0.5 for the rest</translation>
    </message>
    <message>
        <source>нет класса</source>
        <translation>no class</translation>
    </message>
    <message>
        <source>выходы 0–5</source>
        <translation>outputs 0–5</translation>
    </message>
    <message>
        <source>Fx = %1, Fz = %2, My = %3 о. е.</source>
        <translation>Fx = %1, Fz = %2, My = %3 r.u.</translation>
    </message>
</context>
<context>
    <name>TSampleSetForm</name>
    <message>
        <source>Выборка</source>
        <translation>Sample set</translation>
    </message>
    <message>
        <source>Какие примеры показывать в таблице</source>
        <translation>Which samples the table shows</translation>
    </message>
    <message>
        <source>&amp;Показать:</source>
        <translation>S&amp;how:</translation>
    </message>
    <message>
        <source>Показать все примеры или только примеры одного класса; номера остаются номерами во всей выборке</source>
        <translation>Show every sample or only those of one class; the numbers stay those of the whole set</translation>
    </message>
    <message>
        <source>Сколько примеров в выборке и сколько в каждом классе</source>
        <translation>How many samples the set has, and how many in each class</translation>
    </message>
    <message>
        <source>Примеры выборки: номер, класс, Fx, Fz, My и ответ текущей сети; «≠» — сеть отвечает не так, как размечено. Выделенные примеры отмечены на карте решений</source>
        <translation>The set&apos;s samples: number, class, Fx, Fz, My and the current network&apos;s answer; &quot;≠&quot;: the network answers otherwise than labelled. The selected samples are marked on the decision map</translation>
    </message>
    <message>
        <source>Класс, который «Назначить» даёт выделенным примерам</source>
        <translation>The class that &quot;Assign&quot; gives the selected samples</translation>
    </message>
    <message>
        <source>&amp;Класс:</source>
        <translation>&amp;Class:</translation>
    </message>
    <message>
        <source>Класс для выделенных примеров</source>
        <translation>The class for the selected samples</translation>
    </message>
    <message>
        <source>&amp;Назначить</source>
        <translation>&amp;Assign</translation>
    </message>
    <message>
        <source>Даёт выделенным примерам выбранный класс</source>
        <translation>Gives the selected samples the chosen class</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Удаляет выделенные примеры (Delete); Ctrl+Z возвращает их</source>
        <translation>Deletes the selected samples (Delete); Ctrl+Z brings them back</translation>
    </message>
    <message>
        <source>все классы</source>
        <translation>all classes</translation>
    </message>
    <message>
        <source>другие метки: %1</source>
        <translation>other labels: %1</translation>
    </message>
    <message>
        <source>Примеров: %1. </source>
        <translation>Samples: %1. </translation>
    </message>
</context>
<context>
    <name>TSampleSetModel</name>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Класс</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Ответ сети</source>
        <translation>Network&apos;s answer</translation>
    </message>
</context>
</TS>
