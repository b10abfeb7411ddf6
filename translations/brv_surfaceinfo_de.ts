<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CInfoArea</name>
    <message>
        <source>the point %1, %2 lies outside the database&apos;s area %3</source>
        <translation>der Punkt %1, %2 liegt außerhalb des Gebiets der Datenbank %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the database&apos;s area %2</source>
        <translation>das Rechteck %1 liegt außerhalb des Gebiets der Datenbank %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the database&apos;s area %2</source>
        <translation>der Track %1 liegt außerhalb des Gebiets der Datenbank %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the database&apos;s area %4</source>
        <translation>%1 von %2 km des Tracks %3 liegen außerhalb des Gebiets der Datenbank %4</translation>
    </message>
    <message>
        <source>the point %1, %2 lies outside the area of every database: %3</source>
        <translation>der Punkt %1, %2 liegt außerhalb der Gebiete aller Datenbanken: %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the area of every database: %2</source>
        <translation>das Rechteck %1 liegt außerhalb der Gebiete aller Datenbanken: %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the area of every database: %2</source>
        <translation>der Track %1 liegt außerhalb der Gebiete aller Datenbanken: %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the area of every database: %4</source>
        <translation>%1 von %2 km des Tracks %3 liegen außerhalb der Gebiete aller Datenbanken: %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a database file and its area</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1; latitude comes first: --bbox %2 would meet it</source>
        <translation>%1; die Breite kommt zuerst: --bbox %2 würde es treffen</translation>
    </message>
</context>
<context>
    <name>CInfoBatchJob</name>
    <message>
        <source>no track file in %1</source>
        <translation>keine Trackdatei in %1</translation>
    </message>
    <message>
        <source>tracks: %1, failed: %2</source>
        <translation>Tracks: %1, fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 threads ran, not %2: each reads %3 database files, and the process may open too few files for more (ulimit -n)</source>
        <translation>%1 Threads liefen, nicht %2: jeder liest %3 Datenbankdateien, und der Prozess darf für mehr zu wenige Dateien öffnen (ulimit -n)</translation>
    </message>
</context>
<context>
    <name>CInfoCheckJob</name>
    <message>
        <source>no surface database to check</source>
        <translation>ingen dekkedatabase å sjekke</translation>
    </message>
    <message>
        <source>%1: damaged (%2 problems found): %3</source>
        <translation>%1: skadet (%2 problemer funnet): %3</translation>
    </message>
    <message>
        <source>%1 and more</source>
        <translation>%1 og flere</translation>
    </message>
    <message>
        <source>%1: ok</source>
        <translation>%1: i orden</translation>
    </message>
</context>
<context>
    <name>CInfoTrack</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: not enough memory for the lines of the profile</source>
        <translation>%1: nicht genug Speicher für die Linien des Profils</translation>
    </message>
</context>
<context>
    <name>COutputFiles</name>
    <message>
        <source>%1 is not a regular file; it is left as it is</source>
        <translation>%1 ist keine reguläre Datei; sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2; its earlier contents are in %3</source>
        <translation>%1 ließ sich nicht zurücklegen: %2; sein früherer Inhalt liegt in %3</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbSetTables</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>its chunks do not follow the order of their ways, so it cannot be read with other databases</source>
        <translation>ihre Abschnitte folgen nicht der Reihenfolge ihrer Wege, daher kann sie nicht mit anderen Datenbanken gelesen werden</translation>
    </message>
    <message>
        <source>%1 and %2 differ in %3 of the ways both hold; %1 answers for them</source>
        <translation>%1 og %2 er ulike i %3 av veiene begge har; %1 svarer for dem</translation>
    </message>
</context>
<context>
    <name>CSurfaceInfo</name>
    <message>
        <source>metres</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>print the summary or the report along a track as one JSON object, or the answers at the point one per line</source>
        <translation>die Übersicht oder den Bericht entlang eines Tracks als ein JSON-Objekt ausgeben, oder die Antworten am Punkt eine pro Zeile</translation>
    </message>
    <message>
        <source>draw the chunks into a PNG picture, with its world file (.pgw) beside it</source>
        <translation>die Abschnitte in ein PNG-Bild zeichnen, mit seinem World-File (.pgw) daneben</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>colour the picture by surface class or by way type (default: class)</source>
        <translation>das Bild nach Oberflächenklasse oder nach Wegtyp einfärben (Vorgabe: class)</translation>
    </message>
    <message>
        <source>width of the picture (default: 2000)</source>
        <translation>Breite des Bildes (Vorgabe: 2000)</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>area of the picture or export in degrees (default: the database&apos;s)</source>
        <translation>Gebiet des Bildes oder Exports in Grad (Vorgabe: das der Datenbank)</translation>
    </message>
    <message>
        <source>minlat,minlon,maxlat,maxlon</source>
        <translation>minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>one GeoJSON feature per chunk or per OSM way (default: chunk)</source>
        <translation>ein GeoJSON-Feature pro Abschnitt oder pro OSM-Weg (Vorgabe: chunk)</translation>
    </message>
    <message>
        <source>spacing of the samples along the track in metres (default: 10)</source>
        <translation>Abstand der Messpunkte entlang des Tracks in Metern (Vorgabe: 10)</translation>
    </message>
    <message>
        <source>write one CSV row per sample along the track</source>
        <translation>eine CSV-Zeile pro Messpunkt entlang des Tracks schreiben</translation>
    </message>
    <message>
        <source>draw the track over the database&apos;s chunks in the --png picture of a track</source>
        <translation>den Track über die Abschnitte der Datenbank in das --png-Bild eines Tracks zeichnen</translation>
    </message>
    <message>
        <source>Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, a picture of its ways or a GeoJSON export.</source>
        <translation>Zeigt, was eine Brelvik-Oberflächendatenbank enthält: eine Übersicht, die Oberfläche, die der Leser an einem Punkt findet, ein Bild ihrer Wege oder einen GeoJSON-Export.</translation>
    </message>
    <message>
        <source>latitude of a point to look up, in degrees</source>
        <translation>Breite des nachzuschlagenden Punktes, in Grad</translation>
    </message>
    <message>
        <source>longitude of that point, in degrees</source>
        <translation>Länge dieses Punktes, in Grad</translation>
    </message>
    <message>
        <source>invalid latitude %1: give degrees from -90 to 90</source>
        <translation>ungültige Breite %1: Grad von -90 bis 90 angeben</translation>
    </message>
    <message>
        <source>invalid longitude %1: give degrees from -180 to 180</source>
        <translation>ungültige Länge %1: Grad von -180 bis 180 angeben</translation>
    </message>
    <message>
        <source>give --geojson or --geojsonseq, not both</source>
        <translation>--geojson oder --geojsonseq angeben, nicht beide</translation>
    </message>
    <message>
        <source>invalid --per value %1: give chunk or way</source>
        <translation>ungültiger Wert %1 für --per: chunk oder way angeben</translation>
    </message>
    <message>
        <source>--per needs --geojson or --geojsonseq</source>
        <translation>--per braucht --geojson oder --geojsonseq</translation>
    </message>
    <message>
        <source>--radius needs a latitude and a longitude</source>
        <translation>--radius braucht eine Breite und eine Länge</translation>
    </message>
    <message>
        <source>--json prints the summary or the answers at a point, not with --png or --geojson</source>
        <translation>--json gibt die Übersicht oder die Antworten an einem Punkt aus, nicht mit --png oder --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson take no latitude and longitude</source>
        <translation>--png und --geojson nehmen keine Breite und Länge</translation>
    </message>
    <message>
        <source>--by and --width need --png</source>
        <translation>--by und --width brauchen --png</translation>
    </message>
    <message>
        <source>--bbox needs --png or --geojson</source>
        <translation>--bbox braucht --png oder --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson need a file name</source>
        <translation>--png und --geojson brauchen einen Dateinamen</translation>
    </message>
    <message>
        <source>invalid --by value %1: give class or waytype</source>
        <translation>ungültiger Wert %1 für --by: class oder waytype angeben</translation>
    </message>
    <message>
        <source>invalid width %1: give pixels from %2 to %3</source>
        <translation>ungültige Breite %1: Pixel von %2 bis %3 angeben</translation>
    </message>
    <message>
        <source>invalid box %1: give minlat,minlon,maxlat,maxlon in degrees</source>
        <translation>ungültiges Rechteck %1: minlat,minlon,maxlat,maxlon in Grad angeben</translation>
    </message>
    <message>
        <source>invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>ungültiges Rechteck %1: Breiten liegen zwischen -90 und 90, Längen zwischen -180 und 180</translation>
    </message>
    <message>
        <source>%1 is the database itself</source>
        <translation>%1 ist die Datenbank selbst</translation>
    </message>
    <message>
        <source>%1 would be written twice</source>
        <translation>%1 würde zweimal geschrieben</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>Zelle</translation>
    </message>
    <message>
        <source>nearest within %1 m</source>
        <translation>nächster im Umkreis von %1 m</translation>
    </message>
    <message>
        <source>lookup</source>
        <translation>Abfrage</translation>
    </message>
    <message>
        <source>label</source>
        <translation>Belag</translation>
    </message>
    <message>
        <source>class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>Wegtyp</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>%1, OpenStreetMap data of %2</source>
        <translation>%1, OpenStreetMap-Daten vom %2</translation>
    </message>
    <message>
        <source>%1: %2 x %3 pixels, %4 chunks</source>
        <translation>%1: %2 x %3 Pixel, %4 Abschnitte</translation>
    </message>
    <message>
        <source>%1: %2 features</source>
        <translation>%1: %2 Features</translation>
    </message>
    <message>
        <source>--step, --csv and --map need --track</source>
        <translation>--step, --csv und --map brauchen --track</translation>
    </message>
    <message>
        <source>--track takes no latitude and longitude</source>
        <translation>--track nimmt keine Breite und Länge</translation>
    </message>
    <message>
        <source>--track and --csv need a file name</source>
        <translation>--track und --csv brauchen einen Dateinamen</translation>
    </message>
    <message>
        <source>--map needs --png</source>
        <translation>--map braucht --png</translation>
    </message>
    <message>
        <source>%1 is the track itself</source>
        <translation>%1 ist der Track selbst</translation>
    </message>
    <message>
        <source>report the surface along a track (%1)</source>
        <translation>die Oberfläche entlang eines Tracks berichten (%1)</translation>
    </message>
    <message>
        <source>surface database (.surface.sqlite) or a folder of them; several are read as one</source>
        <translation>Oberflächendatenbank (.surface.sqlite) oder ein Ordner davon; mehrere werden als eine gelesen</translation>
    </message>
    <message>
        <source>no surface database given</source>
        <translation>keine Oberflächendatenbank angegeben</translation>
    </message>
    <message>
        <source>a lone coordinate %1: give a latitude and a longitude</source>
        <translation>eine einzelne Koordinate %1: geben Sie eine Breite und eine Länge an</translation>
    </message>
    <message>
        <source>%1 after the databases: give a latitude and a longitude, or nothing</source>
        <translation>%1 nach den Datenbanken: geben Sie eine Breite und eine Länge an oder nichts</translation>
    </message>
    <message>
        <source>export the chunks as GeoJSON, or with --track the profile as lines</source>
        <translation>die Abschnitte als GeoJSON exportieren, oder mit --track das Profil als Linien</translation>
    </message>
    <message>
        <source>the same as --geojson, as a GeoJSON text sequence of one feature per record</source>
        <translation>dasselbe wie --geojson, als GeoJSON-Textsequenz mit einem Feature pro Datensatz</translation>
    </message>
    <message>
        <source>write the track back as GPX, one track segment per stretch of one answer</source>
        <translation>den Track als GPX zurückschreiben, ein Tracksegment pro Abschnitt mit einer Antwort</translation>
    </message>
    <message>
        <source>--gpx needs --track</source>
        <translation>--gpx braucht --track</translation>
    </message>
    <message>
        <source>--per, --by and --bbox do not go with --track</source>
        <translation>--per, --by und --bbox passen nicht zu --track</translation>
    </message>
    <message>
        <source>--gpx needs a file name</source>
        <translation>--gpx braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>%1: %2 lines</source>
        <translation>%1: %2 Linien</translation>
    </message>
    <message>
        <source>invalid --lookup value %1: give matched, cell or nearest</source>
        <translation>ungültiger Wert %1 für --lookup: matched, cell oder nearest angeben</translation>
    </message>
    <message>
        <source>search radius in metres: of the nearest-way lookup at a point and along a track with --lookup cell or nearest (default: 25), of the matched lookup (default: 50)</source>
        <translation>Suchradius in Metern: für den nächstgelegenen Weg an einem Punkt und entlang eines Tracks mit --lookup cell oder nearest (Vorgabe: 25), für die Zuordnung zu den Wegen (Vorgabe: 50)</translation>
    </message>
    <message>
        <source>answer the track by the ways it is matched to, or at each sample by the grid cell or the nearest way alone, as a map cursor does (default: matched)</source>
        <translation>den Track nach den Wegen beantworten, denen er zugeordnet wird, oder an jedem Messpunkt nach der Rasterzelle oder allein dem nächstgelegenen Weg, wie ein Kartencursor (Vorgabe: matched)</translation>
    </message>
    <message>
        <source>--lookup, --travel and --gps-accuracy need --track</source>
        <translation>--lookup, --travel und --gps-accuracy brauchen --track</translation>
    </message>
    <message>
        <source>--travel and --gps-accuracy go with the matched lookup only</source>
        <translation>--travel und --gps-accuracy gelten nur für die Zuordnung zu den Wegen (matched)</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>too few file descriptors: %1 may be open, a run needs %2 (ulimit -n)</source>
        <translation>zu wenige Dateideskriptoren: %1 dürfen offen sein, ein Lauf braucht %2 (ulimit -n)</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>%1 konnte nicht geschrieben werden: das Bild ließ sich nicht kodieren</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0, at most %2</source>
        <translation>ungültiger Radius %1: Meter über 0 angeben, höchstens %2</translation>
    </message>
    <message>
        <source>invalid --png file %1: the picture is a PNG, give a name that ends in .png</source>
        <translation>ungültige --png-Datei %1: das Bild ist ein PNG, geben Sie einen Namen an, der auf .png endet</translation>
    </message>
    <message>
        <source>invalid box %1: its south edge %2 does not lie south of its north edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>ungültiges Rechteck %1: sein Südrand %2 liegt nicht südlich seines Nordrands %3; minlat,minlon,maxlat,maxlon angeben</translation>
    </message>
    <message>
        <source>invalid box %1: its west edge %2 does not lie west of its east edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>ungültiges Rechteck %1: sein Westrand %2 liegt nicht westlich seines Ostrands %3; minlat,minlon,maxlat,maxlon angeben</translation>
    </message>
    <message>
        <source>invalid step %1: give metres from %2 on</source>
        <translation>ungültige Schrittweite %1: Meter ab %2 angeben</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres from %2 to %3</source>
        <translation>ungültige GPS-Genauigkeit %1: Meter von %2 bis %3 angeben</translation>
    </message>
    <message>
        <source>database</source>
        <comment>an argument&apos;s name</comment>
        <translation>datenbank</translation>
    </message>
    <message>
        <source>lat</source>
        <comment>an argument&apos;s name</comment>
        <translation>breite</translation>
    </message>
    <message>
        <source>lon</source>
        <comment>an argument&apos;s name</comment>
        <translation>länge</translation>
    </message>
    <message>
        <source>invalid --travel value %1: give auto, any, car, bike or foot</source>
        <translation>ungültiger Wert %1 für --travel: auto, any, car, bike oder foot angeben</translation>
    </message>
    <message>
        <source>the ways a matched track may follow: chosen by the track&apos;s speed, every way, or those open to cars, bikes or walkers (default: auto; a track without times uses every way)</source>
        <translation>die Wege, denen ein zugeordneter Track folgen darf: nach der Geschwindigkeit des Tracks bestimmt, alle Wege oder die für Autos, Fahrräder oder Fußgänger offenen (Vorgabe: auto; ein Track ohne Zeiten nutzt alle Wege)</translation>
    </message>
    <message>
        <source>auto|metres</source>
        <translation>auto|meter</translation>
    </message>
    <message>
        <source>how far the track&apos;s points stray from the way in metres, for the matched lookup (default: auto, estimated from the track)</source>
        <translation>wie weit die Punkte des Tracks vom Weg abweichen, in Metern, für die Zuordnung zu den Wegen (Vorgabe: auto, aus dem Track geschätzt)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>invalid --jobs value %1: give threads from 1 to %2</source>
        <translation>ungültiger Wert %1 für --jobs: Threads von 1 bis %2 angeben</translation>
    </message>
    <message>
        <source>path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>report the surface along every track of these files and folders, one row each; the paths run to the next option</source>
        <translation>den Belag entlang jedes Tracks dieser Dateien und Ordner melden, eine Zeile je Track; die Pfade reichen bis zur nächsten Option</translation>
    </message>
    <message>
        <source>read the track files of the folders&apos; subfolders too</source>
        <translation>auch die Trackdateien der Unterordner lesen</translation>
    </message>
    <message>
        <source>threads</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>profile the tracks on this many threads (default: the cores available)</source>
        <translation>die Tracks in so vielen Threads auswerten (Standard: die verfügbaren Kerne)</translation>
    </message>
    <message>
        <source>no progress line while the tracks are profiled</source>
        <translation>keine Fortschrittszeile, während die Tracks ausgewertet werden</translation>
    </message>
    <message>
        <source>give --track or --tracks, not both</source>
        <translation>--track oder --tracks angeben, nicht beide</translation>
    </message>
    <message>
        <source>--png, --gpx, --map, --per, --by and --bbox do not go with --tracks</source>
        <translation>--png, --gpx, --map, --per, --by und --bbox passen nicht zu --tracks</translation>
    </message>
    <message>
        <source>--tracks takes no latitude and longitude</source>
        <translation>--tracks nimmt keine Breite und Länge</translation>
    </message>
    <message>
        <source>--recursive, --jobs and --quiet need --tracks</source>
        <translation>--recursive, --jobs und --quiet brauchen --tracks</translation>
    </message>
    <message>
        <source>--tracks needs the names of files or folders</source>
        <translation>--tracks braucht die Namen von Dateien oder Ordnern</translation>
    </message>
    <message>
        <source>read every page of the databases with SQLite&apos;s checks of the file and of its index, and say what is damaged</source>
        <translation>lese hver side av databasene med SQLites sjekker av filen og indeksen, og si hva som er skadet</translation>
    </message>
    <message>
        <source>--check goes alone</source>
        <translation>--check står alene</translation>
    </message>
</context>
<context>
    <name>CSurfaceMap</name>
    <message>
        <source>Data © OpenStreetMap contributors</source>
        <translation>Daten © OpenStreetMap-Mitwirkende</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>nicht genug Speicher für ein Bild von %1 x %2 Pixeln</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>das Bild wäre %1 x %2 Pixel groß; eine Seite darf höchstens %3 haben</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>Oberflächenklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>Wegtyp</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfileChart</name>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>das Bild wäre %1 x %2 Pixel groß; eine Seite darf höchstens %3 haben</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>Oberflächenklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>Wegtyp</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>nicht genug Speicher für ein Bild von %1 x %2 Pixeln</translation>
    </message>
    <message>
        <source>%1, %2 km</source>
        <translation>%1, %2 km</translation>
    </message>
    <message>
        <source> km</source>
        <translation> km</translation>
    </message>
</context>
<context>
    <name>CSurfaceSummary</name>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>OSM timestamp</source>
        <translation>OSM-Zeitstempel</translation>
    </message>
    <message>
        <source>built</source>
        <translation>erstellt</translation>
    </message>
    <message>
        <source>area</source>
        <translation>Gebiet</translation>
    </message>
    <message>
        <source>chunks</source>
        <translation>Abschnitte</translation>
    </message>
    <message>
        <source>ways</source>
        <translation>Wege</translation>
    </message>
    <message>
        <source>tag combinations</source>
        <translation>Tag-Kombinationen</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>length (km)</source>
        <translation>Länge (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>total</source>
        <translation>gesamt</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>Oberflächenklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>Wegtyp</translation>
    </message>
    <message>
        <source>databases</source>
        <translation>Datenbanken</translation>
    </message>
    <message>
        <source>database</source>
        <translation>Datenbank</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackLayer</name>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackReport</name>
    <message>
        <source>length (km)</source>
        <translation>Länge (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>total</source>
        <translation>gesamt</translation>
    </message>
    <message>
        <source>track</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>Messpunkte</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; nearest way within %3 m</source>
        <translation>%1, höchstens alle %2 m; nächster Weg im Umkreis von %3 m</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>Oberflächenklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>Wegtyp</translation>
    </message>
    <message>
        <source>label</source>
        <translation>Belag</translation>
    </message>
    <message>
        <source>from (km)</source>
        <translation>von (km)</translation>
    </message>
    <message>
        <source>to (km)</source>
        <translation>bis (km)</translation>
    </message>
    <message>
        <source>not paved</source>
        <translation>nicht befestigt</translation>
    </message>
    <message>
        <source>not paved: none</source>
        <translation>nicht befestigt: keine</translation>
    </message>
    <message>
        <source>... and %1 more stretches that are not paved</source>
        <translation>... und %1 weitere nicht befestigte Abschnitte</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; the nearest way alone, within %3 m</source>
        <translation>%1, höchstens alle %2 m; allein der nächste Weg im Umkreis von %3 m</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; matched to the ways (travel: %3, GPS accuracy %4, radius %5 m)</source>
        <translation>%1, höchstens alle %2 m; den Wegen zugeordnet (Fortbewegungsart: %3, GPS-Genauigkeit %4, Radius %5 m)</translation>
    </message>
    <message>
        <source>%1, as the track has no times</source>
        <translation>%1, da der Track keine Zeiten hat</translation>
    </message>
    <message>
        <source>%1, from a median speed of %2 m/s</source>
        <translation>%1, nach einer mittleren Geschwindigkeit (Median) von %2 m/s</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 m, estimated from the track</source>
        <translation>%1 m, aus dem Track geschätzt</translation>
    </message>
    <message>
        <source>break</source>
        <translation>Lücke</translation>
    </message>
    <message>
        <source>%1 to %2 km: %3; answered by the nearest way within %4 m</source>
        <translation>%1 bis %2 km: %3; beantwortet vom nächsten Weg im Umkreis von %4 m</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackRun</name>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 Bytes</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>%1 konnte nicht geschrieben werden: das Bild ließ sich nicht kodieren</translation>
    </message>
</context>
<context>
    <name>CTrackBatch</name>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>kann keinen Thread starten: %1</translation>
    </message>
</context>
<context>
    <name>CTrackBatchProgress</name>
    <message>
        <source>%1 of %2 tracks, %3 failed, %4 tracks/s, %5 left</source>
        <translation>%1 von %2 Tracks, %3 fehlgeschlagen, %4 Tracks/s, noch %5</translation>
    </message>
</context>
<context>
    <name>CTrackBatchTable</name>
    <message>
        <source>lookup</source>
        <translation>Abfrage</translation>
    </message>
    <message>
        <source>travel</source>
        <translation>Fortbewegung</translation>
    </message>
    <message>
        <source>GPS accuracy (m)</source>
        <translation>GPS-Genauigkeit (m)</translation>
    </message>
    <message>
        <source>total of %1 read</source>
        <translation>gesamt, %1 gelesen</translation>
    </message>
    <message>
        <source>not read: %1</source>
        <translation>nicht gelesen: %1</translation>
    </message>
</context>
</TS>
