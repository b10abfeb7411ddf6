<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>brv_surfacedb</name>
    <message>
        <source>Build a Brelvik surface database (&lt;name&gt;.</source>
        <translation>Construye una base de datos de superficies de Brelvik (&lt;nombre&gt;.</translation>
    </message>
    <message>
        <source>) from an OpenStreetMap extract. Put it in one of the paths set up in Brelvik&apos;s &quot;Create Surface Database&quot; tool.</source>
        <translation>) a partir de un extracto de OpenStreetMap. Colóquela en una de las rutas configuradas en la herramienta &quot;Create Surface Database&quot; de Brelvik.</translation>
    </message>
    <message>
        <source>OSM extract (.osm.pbf)</source>
        <translation>extracto de OSM (.osm.pbf)</translation>
    </message>
    <message>
        <source>database file to write, e.g. Belgium.</source>
        <translation>archivo de base de datos que escribir, p. ej. Bélgica.</translation>
    </message>
    <message>
        <source>%1: %2 ways, %3 nodes, %4 chunks</source>
        <translation>%1: %2 vías, %3 nodos, %4 tramos</translation>
    </message>
    <message>
        <source>name of the region (default: from the target file)</source>
        <translation>nombre de la región (predeterminado: del archivo de destino)</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>sin indicación de progreso</translation>
    </message>
    <message>
        <source>source</source>
        <comment>an argument&apos;s name</comment>
        <translation>origen</translation>
    </message>
    <message>
        <source>target</source>
        <comment>an argument&apos;s name</comment>
        <translation>destino</translation>
    </message>
</context>
</TS>
