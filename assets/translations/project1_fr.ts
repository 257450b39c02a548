<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>FatalError</name>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>une erreur inattendue</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>A date from 1900-01-01 to 2050-01-01; F4 opens the calendar</source>
        <translation>Une date du 1900-01-01 au 2050-01-01 ; F4 ouvre le calendrier</translation>
    </message>
</context>
<context>
    <name>InformationOptions</name>
    <message>
        <source>cannot write to standard output</source>
        <translation>impossible d&apos;écrire sur la sortie standard</translation>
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
        <translation>Utilisation : %1 [-iconic | -maximized] [OPTION-DU-TOOLKIT]...
Affiche l&apos;heure locale dans la barre de titre d&apos;une petite fenêtre, avec un
champ de date qui ouvre un calendrier mensuel, et une image.

  -iconic             démarrer réduite, sans prendre le focus
  -maximized          démarrer agrandie
  -display DISPLAY    utiliser cet écran X au lieu de $DISPLAY
  -geometry +X+Y      ouvrir la fenêtre à cet endroit ; sa taille ne change pas
  -name NAME          utiliser ce nom d&apos;instance dans la classe X de la fenêtre
  -platform NAME      utiliser ce système de fenêtrage : xcb ou wayland
  --help              afficher cette aide et quitter
  --version           afficher la version et quitter

L&apos;heure est écrite au format de la locale de LC_ALL, LC_TIME ou LANG, et suit
les modifications de $XDG_CONFIG_HOME/locale.conf (~/.config/locale.conf si
XDG_CONFIG_HOME n&apos;est pas défini ou est relatif) et de /etc/locale.conf.
La fenêtre suit la densité de l&apos;écran (Xft/DPI, sinon Xft.dpi, sinon 96) ; les
variables d&apos;échelle propres au toolkit, dont QT_FONT_DPI, sont ignorées.
Un écran X est utilisé s&apos;il en est un de joignable, sinon un écran Wayland.
Code de sortie : 0 une fois la fenêtre fermée, 1 si elle ne peut pas être
affichée.
Plus d&apos;informations dans la page de manuel : man %1
</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>lost the connection to the Wayland display &quot;%1&quot;</source>
        <translation>connexion perdue avec l&apos;écran Wayland « %1 »</translation>
    </message>
    <message>
        <source>lost the connection to the display &quot;%1&quot;</source>
        <translation>connexion perdue avec l&apos;écran « %1 »</translation>
    </message>
    <message>
        <source>the display &quot;%1&quot; has %2-bit colour; this program needs a TrueColor visual of 15 bits or more</source>
        <translation>l&apos;écran « %1 » a des couleurs sur %2 bits ; ce programme a besoin d&apos;un visuel TrueColor de 15 bits ou plus</translation>
    </message>
</context>
<context>
    <name>Regional</name>
    <message>
        <source>no inotify watch to be had; the locale files are checked every %1 seconds instead</source>
        <translation>aucune surveillance inotify disponible ; les fichiers de locale sont vérifiés toutes les %1 secondes à la place</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>too few files may be open at once (ulimit -n %1): the program needs %2</source>
        <translation>trop peu de fichiers peuvent être ouverts à la fois (ulimit -n %1) : le programme en demande %2</translation>
    </message>
    <message>
        <source>too little memory may be used (ulimit -v %1): the program needs %2 MB more</source>
        <translation>trop peu de mémoire peut être utilisée (ulimit -v %1) : le programme a besoin de %2 Mo de plus</translation>
    </message>
    <message>
        <source>cannot open the Wayland display: XDG_RUNTIME_DIR is not set</source>
        <translation>impossible d&apos;ouvrir l&apos;écran Wayland : XDG_RUNTIME_DIR n&apos;est pas défini</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &quot;%1&quot;</source>
        <translation>impossible d&apos;ouvrir l&apos;écran Wayland « %1 »</translation>
    </message>
    <message>
        <source>cannot open the display: DISPLAY is not set</source>
        <translation>impossible d&apos;ouvrir l&apos;écran : DISPLAY n&apos;est pas défini</translation>
    </message>
    <message>
        <source>cannot open the display &quot;%1&quot;</source>
        <translation>impossible d&apos;ouvrir l&apos;écran « %1 »</translation>
    </message>
    <message>
        <source>, nor the Wayland display &quot;%1&quot;</source>
        <translation>, ni l&apos;écran Wayland « %1 »</translation>
    </message>
    <message>
        <source>does not run setuid or setgid</source>
        <translation>ne s&apos;exécute pas en setuid ni en setgid</translation>
    </message>
    <message>
        <source>no screen to show the window on</source>
        <translation>aucun écran où afficher la fenêtre</translation>
    </message>
    <message>
        <source>cannot start the window system%1: %2</source>
        <translation>impossible de démarrer le système de fenêtrage%1 : %2</translation>
    </message>
    <message>
        <source>(and %1 more like it)</source>
        <translation>(et encore %1 du même genre)</translation>
    </message>
    <message>
        <source>(and %1 more messages of other kinds)</source>
        <translation>(et encore des messages d&apos;autres genres : %1)</translation>
    </message>
    <message>
        <source>cannot start a thread</source>
        <translation>impossible de démarrer un thread</translation>
    </message>
    <message>
        <source>cannot start a thread (%1)</source>
        <translation>impossible de démarrer un thread (%1)</translation>
    </message>
</context>
</TS>
