<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CCatalogueFile</name>
    <message>
        <source>not a compiled catalogue</source>
        <translation>kein kompilierter Katalog</translation>
    </message>
    <message>
        <source>cut short in the section at byte %1</source>
        <translation>abgeschnitten im Abschnitt bei Byte %1</translation>
    </message>
    <message>
        <source>an unknown section at byte %1</source>
        <translation>ein unbekannter Abschnitt bei Byte %1</translation>
    </message>
    <message>
        <source>a message that leaves its section</source>
        <translation>eine Meldung, die ihren Abschnitt verlässt</translation>
    </message>
    <message>
        <source>a context table that leaves its section</source>
        <translation>eine Kontexttabelle, die ihren Abschnitt verlässt</translation>
    </message>
    <message>
        <source>a list of dependencies that leaves its section</source>
        <translation>eine Liste von Abhängigkeiten, die ihren Abschnitt verlässt</translation>
    </message>
</context>
<context>
    <name>CToolCommandLine</name>
    <message>
        <source>error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>usage: %1 [options] %2; --help lists the options</source>
        <translation>Aufruf: %1 [Optionen] %2; --help listet die Optionen auf</translation>
    </message>
</context>
<context>
    <name>CToolTranslations</name>
    <message>
        <source>its checksum cannot be read: %1</source>
        <translation>seine Prüfsumme ist nicht lesbar: %1</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>seine Prüfsumme stimmt nicht</translation>
    </message>
    <message>
        <source>Qt cannot read it</source>
        <translation>Qt kann ihn nicht lesen</translation>
    </message>
    <message>
        <source>the catalogue %1 is damaged (%2) and left out; its texts stay English</source>
        <translation>der Katalog %1 ist beschädigt (%2) und bleibt ungenutzt; seine Texte bleiben englisch</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unbekannte Optionen: %1.</translation>
    </message>
</context>
</TS>
