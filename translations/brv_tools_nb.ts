<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>CCatalogueFile</name>
    <message>
        <source>not a compiled catalogue</source>
        <translation>ikke en kompilert katalog</translation>
    </message>
    <message>
        <source>cut short in the section at byte %1</source>
        <translation>avkuttet i seksjonen ved byte %1</translation>
    </message>
    <message>
        <source>an unknown section at byte %1</source>
        <translation>en ukjent seksjon ved byte %1</translation>
    </message>
    <message>
        <source>a message that leaves its section</source>
        <translation>en melding som går utenfor sin seksjon</translation>
    </message>
    <message>
        <source>a context table that leaves its section</source>
        <translation>en konteksttabell som går utenfor sin seksjon</translation>
    </message>
    <message>
        <source>a list of dependencies that leaves its section</source>
        <translation>en liste over avhengigheter som går utenfor sin seksjon</translation>
    </message>
</context>
<context>
    <name>CToolCommandLine</name>
    <message>
        <source>error: %1</source>
        <translation>feil: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>advarsel: %1</translation>
    </message>
    <message>
        <source>usage: %1 [options] %2; --help lists the options</source>
        <translation>bruk: %1 [valg] %2; --help viser valgene</translation>
    </message>
</context>
<context>
    <name>CToolTranslations</name>
    <message>
        <source>its checksum cannot be read: %1</source>
        <translation>sjekksummen kan ikke leses: %1</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>sjekksummen stemmer ikke</translation>
    </message>
    <message>
        <source>Qt cannot read it</source>
        <translation>Qt kan ikke lese den</translation>
    </message>
    <message>
        <source>the catalogue %1 is damaged (%2) and left out; its texts stay English</source>
        <translation>katalogen %1 er skadet (%2) og brukes ikke; tekstene forblir engelske</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Ukjent valg &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Ukjente valg: %1.</translation>
    </message>
</context>
</TS>
