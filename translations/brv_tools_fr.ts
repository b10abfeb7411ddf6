<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CCatalogueFile</name>
    <message>
        <source>not a compiled catalogue</source>
        <translation>pas un catalogue compilé</translation>
    </message>
    <message>
        <source>cut short in the section at byte %1</source>
        <translation>tronqué dans la section à l’octet %1</translation>
    </message>
    <message>
        <source>an unknown section at byte %1</source>
        <translation>une section inconnue à l’octet %1</translation>
    </message>
    <message>
        <source>a message that leaves its section</source>
        <translation>un message qui sort de sa section</translation>
    </message>
    <message>
        <source>a context table that leaves its section</source>
        <translation>une table de contextes qui sort de sa section</translation>
    </message>
    <message>
        <source>a list of dependencies that leaves its section</source>
        <translation>une liste de dépendances qui sort de sa section</translation>
    </message>
</context>
<context>
    <name>CToolCommandLine</name>
    <message>
        <source>error: %1</source>
        <translation>erreur : %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>avertissement : %1</translation>
    </message>
    <message>
        <source>usage: %1 [options] %2; --help lists the options</source>
        <translation>usage : %1 [options] %2 ; --help liste les options</translation>
    </message>
</context>
<context>
    <name>CToolTranslations</name>
    <message>
        <source>its checksum cannot be read: %1</source>
        <translation>sa somme de contrôle est illisible : %1</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>sa somme de contrôle ne correspond pas</translation>
    </message>
    <message>
        <source>Qt cannot read it</source>
        <translation>Qt ne peut pas le lire</translation>
    </message>
    <message>
        <source>the catalogue %1 is damaged (%2) and left out; its texts stay English</source>
        <translation>le catalogue %1 est endommagé (%2) et n’est pas utilisé ; ses textes restent en anglais</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Option inconnue &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Options inconnues : %1.</translation>
    </message>
</context>
</TS>
