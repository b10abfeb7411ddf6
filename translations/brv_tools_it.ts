<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CCatalogueFile</name>
    <message>
        <source>not a compiled catalogue</source>
        <translation>non è un catalogo compilato</translation>
    </message>
    <message>
        <source>cut short in the section at byte %1</source>
        <translation>troncato nella sezione al byte %1</translation>
    </message>
    <message>
        <source>an unknown section at byte %1</source>
        <translation>una sezione sconosciuta al byte %1</translation>
    </message>
    <message>
        <source>a message that leaves its section</source>
        <translation>un messaggio che esce dalla sua sezione</translation>
    </message>
    <message>
        <source>a context table that leaves its section</source>
        <translation>una tabella dei contesti che esce dalla sua sezione</translation>
    </message>
    <message>
        <source>a list of dependencies that leaves its section</source>
        <translation>un elenco di dipendenze che esce dalla sua sezione</translation>
    </message>
</context>
<context>
    <name>CToolCommandLine</name>
    <message>
        <source>error: %1</source>
        <translation>errore: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>avviso: %1</translation>
    </message>
    <message>
        <source>usage: %1 [options] %2; --help lists the options</source>
        <translation>uso: %1 [opzioni] %2; --help elenca le opzioni</translation>
    </message>
</context>
<context>
    <name>CToolTranslations</name>
    <message>
        <source>its checksum cannot be read: %1</source>
        <translation>il suo checksum non è leggibile: %1</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>il suo checksum non corrisponde</translation>
    </message>
    <message>
        <source>Qt cannot read it</source>
        <translation>Qt non riesce a leggerlo</translation>
    </message>
    <message>
        <source>the catalogue %1 is damaged (%2) and left out; its texts stay English</source>
        <translation>il catalogo %1 è danneggiato (%2) e non viene usato; i suoi testi restano in inglese</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Opzione sconosciuta &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Opzioni sconosciute: %1.</translation>
    </message>
</context>
</TS>
