<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Form1</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>A date from 1900-01-01 to 2050-01-01; F4 opens the calendar</source>
        <translation>Ein Datum vom 1900-01-01 bis zum 2050-01-01; F4 öffnet den Kalender</translation>
    </message>
</context>
<context>
    <name>InformationOptions</name>
    <message>
        <source>Usage: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...
Shows the local time in the title bar of a small window, with a date field that
opens a month calendar and a picture.

  -iconic             start minimised, without taking the focus
  -maximized          start maximised
  -display DISPLAY    use this X display instead of $DISPLAY
  -platform NAME      use this window system of the toolkit: xcb or wayland
  --help              show this help and exit
  --version           show the version and exit

The time is written in the format of the locale in LC_ALL, LC_TIME or LANG, and
follows changes to ~/.config/locale.conf and /etc/locale.conf.
An X display is used where one can be reached, else a Wayland one.
Exit status: 0 once the window is closed, 1 when it cannot be shown.
More in the manual page: man %1
</source>
        <translation>Aufruf: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...
Zeigt die Ortszeit in der Titelleiste eines kleinen Fensters, mit einem Datumsfeld,
das einen Monatskalender öffnet, und einem Bild.

  -iconic             minimiert starten, ohne den Fokus zu nehmen
  -maximized          maximiert starten
  -display DISPLAY    diese X-Anzeige statt $DISPLAY verwenden
  -platform NAME      dieses Fenstersystem des Toolkits verwenden: xcb oder wayland
  --help              diese Hilfe zeigen und beenden
  --version           die Version zeigen und beenden

Die Zeit wird im Format der Locale in LC_ALL, LC_TIME oder LANG geschrieben und
folgt Änderungen an ~/.config/locale.conf und /etc/locale.conf.
Eine X-Anzeige wird verwendet, wo eine erreichbar ist, sonst eine Wayland-Anzeige.
Rückgabewert: 0, sobald das Fenster geschlossen ist, 1, wenn es nicht gezeigt werden kann.
Mehr in der Handbuchseite: man %1
</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>kann nicht in die Standardausgabe schreiben</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>too few files may be open at once (ulimit -n %1): the program needs %2</source>
        <translation>zu wenige Dateien dürfen gleichzeitig offen sein (ulimit -n %1): das Programm braucht %2</translation>
    </message>
    <message>
        <source>too little memory may be used (ulimit -v %1): the program needs %2 MB more</source>
        <translation>zu wenig Speicher darf belegt werden (ulimit -v %1): das Programm braucht %2 MB mehr</translation>
    </message>
    <message>
        <source>cannot start a thread (ulimit -u %1): %2</source>
        <translation>kann keinen Thread starten (ulimit -u %1): %2</translation>
    </message>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>kann keinen Thread starten: %1</translation>
    </message>
    <message>
        <source>%1: cannot start the window system%2: %3</source>
        <translation>%1: kann das Fenstersystem%2 nicht starten: %3</translation>
    </message>
    <message>
        <source>cannot open the Wayland display: XDG_RUNTIME_DIR is not set</source>
        <translation>kann die Wayland-Anzeige nicht öffnen: XDG_RUNTIME_DIR ist nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &quot;%1&quot;</source>
        <translation>kann die Wayland-Anzeige „%1“ nicht öffnen</translation>
    </message>
    <message>
        <source>cannot open the display: DISPLAY is not set</source>
        <translation>kann die Anzeige nicht öffnen: DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot open the display &quot;%1&quot;</source>
        <translation>kann die Anzeige „%1“ nicht öffnen</translation>
    </message>
    <message>
        <source>, nor the Wayland display &quot;%1&quot;</source>
        <translation>, und auch nicht die Wayland-Anzeige „%1“</translation>
    </message>
</context>
</TS>
