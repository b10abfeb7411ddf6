<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>brv_surfacedb</name>
    <message>
        <source>Build a Brelvik surface database (&lt;name&gt;.</source>
        <translation>Construit une base de données de surfaces Brelvik (&lt;nom&gt;.</translation>
    </message>
    <message>
        <source>) from an OpenStreetMap extract. Put it in one of the paths set up in Brelvik&apos;s &quot;Create Surface Database&quot; tool.</source>
        <translation>) à partir d&apos;un extrait OpenStreetMap. Placez-la dans l&apos;un des chemins configurés dans l&apos;outil &quot;Create Surface Database&quot; de Brelvik.</translation>
    </message>
    <message>
        <source>OSM extract (.osm.pbf)</source>
        <translation>extrait OSM (.osm.pbf)</translation>
    </message>
    <message>
        <source>database file to write, e.g. Belgium.</source>
        <translation>fichier de base de données à écrire, par ex. Belgique.</translation>
    </message>
    <message>
        <source>%1: %2 ways, %3 nodes, %4 chunks</source>
        <translation>%1 : %2 chemins, %3 nœuds, %4 tronçons</translation>
    </message>
    <message>
        <source>name of the region (default: from the target file)</source>
        <translation>nom de la région (par défaut : d&apos;après le fichier cible)</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>pas d&apos;affichage de la progression</translation>
    </message>
    <message>
        <source>source</source>
        <comment>an argument&apos;s name</comment>
        <translation>source</translation>
    </message>
    <message>
        <source>target</source>
        <comment>an argument&apos;s name</comment>
        <translation>cible</translation>
    </message>
</context>
</TS>
