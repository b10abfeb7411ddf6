<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>brv_surfacedb</name>
    <message>
        <source>Build a Brelvik surface database (&lt;name&gt;.</source>
        <translation>Costruisce un database di superfici Brelvik (&lt;nome&gt;.</translation>
    </message>
    <message>
        <source>) from an OpenStreetMap extract. Put it in one of the paths set up in Brelvik&apos;s &quot;Create Surface Database&quot; tool.</source>
        <translation>) da un estratto di OpenStreetMap. Collocarlo in uno dei percorsi impostati nello strumento &quot;Create Surface Database&quot; di Brelvik.</translation>
    </message>
    <message>
        <source>OSM extract (.osm.pbf)</source>
        <translation>estratto OSM (.osm.pbf)</translation>
    </message>
    <message>
        <source>database file to write, e.g. Belgium.</source>
        <translation>file di database da scrivere, ad es. Belgio.</translation>
    </message>
    <message>
        <source>%1: %2 ways, %3 nodes, %4 chunks</source>
        <translation>%1: %2 percorsi, %3 nodi, %4 tratti</translation>
    </message>
    <message>
        <source>name of the region (default: from the target file)</source>
        <translation>nome della regione (predefinito: dal file di destinazione)</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>nessuna indicazione di avanzamento</translation>
    </message>
    <message>
        <source>source</source>
        <comment>an argument&apos;s name</comment>
        <translation>sorgente</translation>
    </message>
    <message>
        <source>target</source>
        <comment>an argument&apos;s name</comment>
        <translation>destinazione</translation>
    </message>
</context>
</TS>
