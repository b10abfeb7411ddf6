<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CCatalogueFile</name>
    <message>
        <source>not a compiled catalogue</source>
        <translation>no es un catálogo compilado</translation>
    </message>
    <message>
        <source>cut short in the section at byte %1</source>
        <translation>cortado en la sección del byte %1</translation>
    </message>
    <message>
        <source>an unknown section at byte %1</source>
        <translation>una sección desconocida en el byte %1</translation>
    </message>
    <message>
        <source>a message that leaves its section</source>
        <translation>un mensaje que se sale de su sección</translation>
    </message>
    <message>
        <source>a context table that leaves its section</source>
        <translation>una tabla de contextos que se sale de su sección</translation>
    </message>
    <message>
        <source>a list of dependencies that leaves its section</source>
        <translation>una lista de dependencias que se sale de su sección</translation>
    </message>
</context>
<context>
    <name>CToolCommandLine</name>
    <message>
        <source>error: %1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>aviso: %1</translation>
    </message>
    <message>
        <source>usage: %1 [options] %2; --help lists the options</source>
        <translation>uso: %1 [opciones] %2; --help enumera las opciones</translation>
    </message>
</context>
<context>
    <name>CToolTranslations</name>
    <message>
        <source>its checksum cannot be read: %1</source>
        <translation>su suma de comprobación no se puede leer: %1</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>su suma de comprobación no coincide</translation>
    </message>
    <message>
        <source>Qt cannot read it</source>
        <translation>Qt no puede leerlo</translation>
    </message>
    <message>
        <source>the catalogue %1 is damaged (%2) and left out; its texts stay English</source>
        <translation>el catálogo %1 está dañado (%2) y no se usa; sus textos quedan en inglés</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Opción desconocida &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Opciones desconocidas: %1.</translation>
    </message>
</context>
</TS>
