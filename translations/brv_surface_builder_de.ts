<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CDurableFile</name>
    <message>
        <source>Failed to replace %1. Is it in use?</source>
        <translation>%1 konnte nicht ersetzt werden. Wird die Datei gerade benutzt?</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>CPartFile</name>
    <message>
        <source>Failed to write %1: other processes keep changing it.</source>
        <translation>%1 konnte nicht geschrieben werden: andere Prozesse ändern die Datei fortwährend.</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Another build of %1 is running.</source>
        <translation>Eine andere Erstellung von %1 läuft bereits.</translation>
    </message>
    <message>
        <source>Failed to remove %1: %2</source>
        <translation>%1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>Failed to give %1 the owner and permissions of %2: %3</source>
        <translation>%1 konnte nicht Besitzer und Rechte von %2 erhalten: %3</translation>
    </message>
</context>
<context>
    <name>CPbfReader</name>
    <message>
        <source>Out of memory reading the PBF file at offset %1.</source>
        <translation>Nicht genug Speicher beim Lesen der PBF-Datei an Position %1.</translation>
    </message>
    <message>
        <source>truncated field</source>
        <translation>abgeschnittenes Feld</translation>
    </message>
    <message>
        <source>unsupported wire type</source>
        <translation>nicht unterstützter Kodierungstyp</translation>
    </message>
    <message>
        <source>varint too long</source>
        <translation>Varint zu lang</translation>
    </message>
    <message>
        <source>truncated varint</source>
        <translation>abgeschnittener Varint</translation>
    </message>
    <message>
        <source>value out of range</source>
        <translation>Wert außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>coordinate out of range</source>
        <translation>Koordinate außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>Not an OSM PBF file: first block is &apos;%1&apos;</source>
        <translation>Keine OSM-PBF-Datei: der erste Block ist &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Broken OSM header: %1</source>
        <translation>Beschädigter OSM-Header: %1</translation>
    </message>
    <message>
        <source>This is an OSM history file (.osh.pbf), it is not supported. Please use a regular extract (.osm.pbf).</source>
        <translation>Dies ist eine OSM-History-Datei (.osh.pbf), sie wird nicht unterstützt. Bitte verwenden Sie einen gewöhnlichen Auszug (.osm.pbf).</translation>
    </message>
    <message>
        <source>Unsupported PBF feature: %1</source>
        <translation>Nicht unterstützte PBF-Eigenschaft: %1</translation>
    </message>
    <message>
        <source>truncated block header</source>
        <translation>abgeschnittener Block-Header</translation>
    </message>
    <message>
        <source>block header too large</source>
        <translation>Block-Header zu groß</translation>
    </message>
    <message>
        <source>block too large</source>
        <translation>Block zu groß</translation>
    </message>
    <message>
        <source>truncated block</source>
        <translation>abgeschnittener Block</translation>
    </message>
    <message>
        <source>zlib decompression failed</source>
        <translation>zlib-Dekomprimierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>unsupported compression (only zlib is supported)</source>
        <translation>nicht unterstützte Kompression (nur zlib wird unterstützt)</translation>
    </message>
    <message>
        <source>Broken PBF file at offset %1: %2</source>
        <translation>Beschädigte PBF-Datei an Position %1: %2</translation>
    </message>
    <message>
        <source>inconsistent dense nodes</source>
        <translation>widersprüchliche dichte Knoten</translation>
    </message>
    <message>
        <source>way with more than 100000 node references</source>
        <translation>Weg mit mehr als 100000 Knotenverweisen</translation>
    </message>
    <message>
        <source>inconsistent way tags</source>
        <translation>widersprüchliche Tags eines Weges</translation>
    </message>
    <message>
        <source>string index out of range</source>
        <translation>Zeichenkettenindex außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>PBF file is not open</source>
        <translation>PBF-Datei ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Broken PBF data block before offset %1: %2</source>
        <translation>Beschädigter PBF-Datenblock vor Position %1: %2</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Failed to read %1 at offset %2: %3</source>
        <translation>%1 konnte an Position %2 nicht gelesen werden: %3</translation>
    </message>
</context>
<context>
    <name>CRtreePacker</name>
    <message>
        <source>The R-tree has no root node.</source>
        <translation>Der R-Baum hat keinen Wurzelknoten.</translation>
    </message>
    <message>
        <source>The R-tree&apos;s nodes are too small.</source>
        <translation>Die Knoten des R-Baums sind zu klein.</translation>
    </message>
    <message>
        <source>The R-tree is not empty.</source>
        <translation>Der R-Baum ist nicht leer.</translation>
    </message>
    <message>
        <source>Too many boxes for one R-tree.</source>
        <translation>Zu viele Rechtecke für einen R-Baum.</translation>
    </message>
    <message>
        <source>The box of id %1 has a minimum above its maximum.</source>
        <translation>Das Rechteck mit der ID %1 hat ein Minimum über seinem Maximum.</translation>
    </message>
</context>
<context>
    <name>CSqliteFileError</name>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbBuilder</name>
    <message>
        <source>Out of memory while building %1.</source>
        <translation>Nicht genug Speicher beim Erstellen von %1.</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Reading ways...</source>
        <translation>Wege werden gelesen...</translation>
    </message>
    <message>
        <source>Reading node locations...</source>
        <translation>Knotenpositionen werden gelesen...</translation>
    </message>
    <message>
        <source>Writing database...</source>
        <translation>Datenbank wird geschrieben...</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 was removed or replaced during the build.</source>
        <translation>%1 wurde während der Erstellung entfernt oder ersetzt.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>No target file given.</source>
        <translation>Keine Zieldatei angegeben.</translation>
    </message>
    <message>
        <source>The source %1 is not a regular file.</source>
        <translation>Die Quelle %1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The target %1 would overwrite the source extract %2.</source>
        <translation>Das Ziel %1 würde den Quellauszug %2 überschreiben.</translation>
    </message>
    <message>
        <source>The target %1 is a directory.</source>
        <translation>Das Ziel %1 ist ein Verzeichnis.</translation>
    </message>
    <message>
        <source>The target %1 is not a regular file.</source>
        <translation>Das Ziel %1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1 of the target: %2</source>
        <translation>In den Ordner %1 des Ziels kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The source %1 changed during the build.</source>
        <translation>Die Quelle %1 hat sich während der Erstellung geändert.</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Not enough memory to build %1: it needs about %2 MB more, %3 MB are available.</source>
        <translation>Nicht genug Speicher für die Erstellung von %1: benötigt werden etwa %2 MB mehr, %3 MB sind verfügbar.</translation>
    </message>
    <message>
        <source>No roads or paths found in %1.</source>
        <translation>Keine Straßen oder Wege in %1 gefunden.</translation>
    </message>
    <message>
        <source>The folder %1 of the target is missing: it was removed during the build.</source>
        <translation>Der Ordner %1 des Ziels fehlt: er wurde während des Erstellens entfernt.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is a directory.</source>
        <translation>Die Sicherung %1 des Ziels ist ein Verzeichnis.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is not a regular file.</source>
        <translation>Die Sicherung %1 des Ziels ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>it is not installed</source>
        <translation>er ist nicht installiert</translation>
    </message>
    <message>
        <source>Cannot load Qt&apos;s SQLite driver %1: %2</source>
        <translation>Qts SQLite-Treiber %1 kann nicht geladen werden: %2</translation>
    </message>
</context>
</TS>
