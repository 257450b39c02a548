<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FatalError</name>
    <message>
        <source>out of memory</source>
        <translation>nicht genügend Speicher</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>ein unerwarteter Fehler</translation>
    </message>
</context>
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
        <source>cannot write to standard output</source>
        <translation>kann nicht in die Standardausgabe schreiben</translation>
    </message>
    <message>
        <source>Usage: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...
Shows the local time in the title bar of a small window, with a date field that
opens a month calendar and a picture.

  -iconic             start minimised, without taking the focus
  -maximized          start maximised
  -display DISPLAY    use this X display instead of $DISPLAY
  -geometry +X+Y      open the window at this place; its size stays as it is
  -name NAME          use this name as the instance in the window&apos;s X class
  -platform NAME      use this window system of the toolkit: xcb or wayland
  --help              show this help and exit
  --version           show the version and exit

The time is written in the format of the locale in LC_ALL, LC_TIME or LANG, and
follows changes to $XDG_CONFIG_HOME/locale.conf (~/.config/locale.conf where
XDG_CONFIG_HOME is unset or relative) and /etc/locale.conf.
The window scales to the display&apos;s density (Xft/DPI, else Xft.dpi, else 96);
the toolkit&apos;s own scale variables, QT_FONT_DPI among them, are ignored.
An X display is used where one can be reached, else a Wayland one.
Exit status: 0 once the window is closed, 1 when it cannot be shown.
More in the manual page: man %1
</source>
        <translation>Aufruf: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...
Zeigt die Ortszeit in der Titelleiste eines kleinen Fensters, mit einem
Datumsfeld, das einen Monatskalender öffnet, und einem Bild.

  -iconic             minimiert starten, ohne den Fokus zu nehmen
  -maximized          maximiert starten
  -display DISPLAY    diese X-Anzeige statt $DISPLAY verwenden
  -geometry +X+Y      das Fenster an dieser Stelle öffnen, in gleicher Größe
  -name NAME          diesen Namen als Instanz der X-Klasse des Fensters nutzen
  -platform NAME      dieses Fenstersystem des Toolkits nutzen: xcb oder wayland
  --help              diese Hilfe zeigen und beenden
  --version           die Version zeigen und beenden

Die Zeit wird im Format der Locale in LC_ALL, LC_TIME oder LANG geschrieben und
folgt Änderungen an $XDG_CONFIG_HOME/locale.conf (~/.config/locale.conf, wo
XDG_CONFIG_HOME nicht gesetzt oder relativ ist) und /etc/locale.conf.
Das Fenster skaliert mit der Dichte der Anzeige (Xft/DPI, sonst Xft.dpi, sonst
96); die eigenen Skalierungsvariablen des Toolkits, darunter QT_FONT_DPI,
werden nicht beachtet.
Eine X-Anzeige wird genutzt, wo eine erreichbar ist, sonst eine Wayland-Anzeige.
Rückgabewert: 0, sobald das Fenster geschlossen ist, 1, wenn es nicht gezeigt
werden kann.
Mehr in der Handbuchseite: man %1
</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>lost the connection to the Wayland display &quot;%1&quot;</source>
        <translation>Verbindung zur Wayland-Anzeige „%1“ verloren</translation>
    </message>
    <message>
        <source>lost the connection to the display &quot;%1&quot;</source>
        <translation>Verbindung zur Anzeige „%1“ verloren</translation>
    </message>
    <message>
        <source>the display &quot;%1&quot; has %2-bit colour; this program needs a TrueColor visual of 15 bits or more</source>
        <translation>die Anzeige „%1“ hat %2-Bit-Farbe; dieses Programm braucht ein TrueColor-Visual mit 15 Bit oder mehr</translation>
    </message>
</context>
<context>
    <name>Regional</name>
    <message>
        <source>no inotify watch to be had; the locale files are checked every %1 seconds instead</source>
        <translation>keine inotify-Überwachung zu bekommen; die Locale-Dateien werden stattdessen alle %1 Sekunden geprüft</translation>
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
    <message>
        <source>does not run setuid or setgid</source>
        <translation>läuft nicht mit setuid oder setgid</translation>
    </message>
    <message>
        <source>no screen to show the window on</source>
        <translation>kein Bildschirm, auf dem das Fenster gezeigt werden kann</translation>
    </message>
    <message>
        <source>cannot start the window system%1: %2</source>
        <translation>kann das Fenstersystem%1 nicht starten: %2</translation>
    </message>
    <message>
        <source>(and %1 more like it)</source>
        <translation>(und %1 weitere dieser Art)</translation>
    </message>
    <message>
        <source>(and %1 more messages of other kinds)</source>
        <translation>(dazu weitere Meldungen anderer Art: %1)</translation>
    </message>
    <message>
        <source>cannot start a thread</source>
        <translation>kann keinen Thread starten</translation>
    </message>
    <message>
        <source>cannot start a thread (%1)</source>
        <translation>kann keinen Thread starten (%1)</translation>
    </message>
</context>
</TS>
