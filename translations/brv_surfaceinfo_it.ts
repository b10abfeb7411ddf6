<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CInfoArea</name>
    <message>
        <source>the point %1, %2 lies outside the database&apos;s area %3</source>
        <translation>il punto %1, %2 si trova fuori dall&apos;area del database %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the database&apos;s area %2</source>
        <translation>il rettangolo %1 si trova fuori dall&apos;area del database %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the database&apos;s area %2</source>
        <translation>la traccia %1 si trova fuori dall&apos;area del database %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the database&apos;s area %4</source>
        <translation>%1 dei %2 km della traccia %3 si trovano fuori dall&apos;area del database %4</translation>
    </message>
    <message>
        <source>the point %1, %2 lies outside the area of every database: %3</source>
        <translation>il punto %1, %2 si trova fuori dall&apos;area di tutti i database: %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the area of every database: %2</source>
        <translation>il rettangolo %1 si trova fuori dall&apos;area di tutti i database: %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the area of every database: %2</source>
        <translation>la traccia %1 si trova fuori dall&apos;area di tutti i database: %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the area of every database: %4</source>
        <translation>%1 dei %2 km della traccia %3 si trovano fuori dall&apos;area di tutti i database: %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a database file and its area</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1; latitude comes first: --bbox %2 would meet it</source>
        <translation>%1; la latitudine viene prima: --bbox %2 la toccherebbe</translation>
    </message>
</context>
<context>
    <name>CInfoBatchJob</name>
    <message>
        <source>no track file in %1</source>
        <translation>nessun file di traccia in %1</translation>
    </message>
    <message>
        <source>tracks: %1, failed: %2</source>
        <translation>tracce: %1, non riuscite: %2</translation>
    </message>
    <message>
        <source>%1 threads ran, not %2: each reads %3 database files, and the process may open too few files for more (ulimit -n)</source>
        <translation>sono stati eseguiti %1 thread, non %2: ognuno legge %3 file di database e il processo può aprire troppo pochi file per averne di più (ulimit -n)</translation>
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
        <translation>%1: memoria insufficiente per le linee del profilo</translation>
    </message>
</context>
<context>
    <name>COutputFiles</name>
    <message>
        <source>%1 is not a regular file; it is left as it is</source>
        <translation>%1 non è un file normale; viene lasciato com&apos;è</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2; its earlier contents are in %3</source>
        <translation>impossibile rimettere a posto %1: %2; il suo contenuto precedente è in %3</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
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
        <translation>i suoi tratti non seguono l&apos;ordine delle loro strade, quindi non può essere letto insieme ad altri database</translation>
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
        <translation>metri</translation>
    </message>
    <message>
        <source>print the summary or the report along a track as one JSON object, or the answers at the point one per line</source>
        <translation>stampare il riepilogo o il resoconto lungo una traccia come un unico oggetto JSON, o le risposte nel punto una per riga</translation>
    </message>
    <message>
        <source>draw the chunks into a PNG picture, with its world file (.pgw) beside it</source>
        <translation>disegnare i tratti in un&apos;immagine PNG, con accanto il suo world file (.pgw)</translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>colour the picture by surface class or by way type (default: class)</source>
        <translation>colorare l&apos;immagine per classe di superficie o per tipo di percorso (predefinito: class)</translation>
    </message>
    <message>
        <source>width of the picture (default: 2000)</source>
        <translation>larghezza dell&apos;immagine (predefinito: 2000)</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>area of the picture or export in degrees (default: the database&apos;s)</source>
        <translation>area dell&apos;immagine o dell&apos;esportazione in gradi (predefinita: quella del database)</translation>
    </message>
    <message>
        <source>minlat,minlon,maxlat,maxlon</source>
        <translation>minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>one GeoJSON feature per chunk or per OSM way (default: chunk)</source>
        <translation>un elemento GeoJSON per tratto o per percorso OSM (predefinito: chunk)</translation>
    </message>
    <message>
        <source>spacing of the samples along the track in metres (default: 10)</source>
        <translation>distanza dei campioni lungo la traccia, in metri (predefinita: 10)</translation>
    </message>
    <message>
        <source>write one CSV row per sample along the track</source>
        <translation>scrivere una riga CSV per campione lungo la traccia</translation>
    </message>
    <message>
        <source>draw the track over the database&apos;s chunks in the --png picture of a track</source>
        <translation>disegnare la traccia sopra i tratti del database nell&apos;immagine --png di una traccia</translation>
    </message>
    <message>
        <source>Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, a picture of its ways or a GeoJSON export.</source>
        <translation>Mostra il contenuto di un database di superfici Brelvik: un riepilogo, la superficie che il lettore trova in un punto, un&apos;immagine dei suoi percorsi o un&apos;esportazione GeoJSON.</translation>
    </message>
    <message>
        <source>latitude of a point to look up, in degrees</source>
        <translation>latitudine del punto da cercare, in gradi</translation>
    </message>
    <message>
        <source>longitude of that point, in degrees</source>
        <translation>longitudine di quel punto, in gradi</translation>
    </message>
    <message>
        <source>invalid latitude %1: give degrees from -90 to 90</source>
        <translation>latitudine %1 non valida: indicare gradi da -90 a 90</translation>
    </message>
    <message>
        <source>invalid longitude %1: give degrees from -180 to 180</source>
        <translation>longitudine %1 non valida: indicare gradi da -180 a 180</translation>
    </message>
    <message>
        <source>give --geojson or --geojsonseq, not both</source>
        <translation>indicare --geojson o --geojsonseq, non entrambi</translation>
    </message>
    <message>
        <source>invalid --per value %1: give chunk or way</source>
        <translation>valore %1 di --per non valido: indicare chunk o way</translation>
    </message>
    <message>
        <source>--per needs --geojson or --geojsonseq</source>
        <translation>--per richiede --geojson o --geojsonseq</translation>
    </message>
    <message>
        <source>--radius needs a latitude and a longitude</source>
        <translation>--radius richiede una latitudine e una longitudine</translation>
    </message>
    <message>
        <source>--json prints the summary or the answers at a point, not with --png or --geojson</source>
        <translation>--json stampa il riepilogo o le risposte in un punto, non con --png o --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson take no latitude and longitude</source>
        <translation>--png e --geojson non accettano latitudine e longitudine</translation>
    </message>
    <message>
        <source>--by and --width need --png</source>
        <translation>--by e --width richiedono --png</translation>
    </message>
    <message>
        <source>--bbox needs --png or --geojson</source>
        <translation>--bbox richiede --png o --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson need a file name</source>
        <translation>--png e --geojson richiedono un nome di file</translation>
    </message>
    <message>
        <source>invalid --by value %1: give class or waytype</source>
        <translation>valore %1 di --by non valido: indicare class o waytype</translation>
    </message>
    <message>
        <source>invalid width %1: give pixels from %2 to %3</source>
        <translation>larghezza %1 non valida: indicare pixel da %2 a %3</translation>
    </message>
    <message>
        <source>invalid box %1: give minlat,minlon,maxlat,maxlon in degrees</source>
        <translation>rettangolo %1 non valido: indicare minlat,minlon,maxlat,maxlon in gradi</translation>
    </message>
    <message>
        <source>invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>rettangolo %1 non valido: le latitudini vanno da -90 a 90, le longitudini da -180 a 180</translation>
    </message>
    <message>
        <source>%1 is the database itself</source>
        <translation>%1 è il database stesso</translation>
    </message>
    <message>
        <source>%1 would be written twice</source>
        <translation>%1 verrebbe scritto due volte</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>cella</translation>
    </message>
    <message>
        <source>nearest within %1 m</source>
        <translation>il più vicino entro %1 m</translation>
    </message>
    <message>
        <source>lookup</source>
        <translation>ricerca</translation>
    </message>
    <message>
        <source>label</source>
        <translation>superficie</translation>
    </message>
    <message>
        <source>class</source>
        <translation>classe</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo di percorso</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>colore</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>%1, OpenStreetMap data of %2</source>
        <translation>%1, dati OpenStreetMap del %2</translation>
    </message>
    <message>
        <source>%1: %2 x %3 pixels, %4 chunks</source>
        <translation>%1: %2 x %3 pixel, %4 tratti</translation>
    </message>
    <message>
        <source>%1: %2 features</source>
        <translation>%1: %2 elementi</translation>
    </message>
    <message>
        <source>--step, --csv and --map need --track</source>
        <translation>--step, --csv e --map richiedono --track</translation>
    </message>
    <message>
        <source>--track takes no latitude and longitude</source>
        <translation>--track non accetta latitudine e longitudine</translation>
    </message>
    <message>
        <source>--track and --csv need a file name</source>
        <translation>--track e --csv richiedono un nome di file</translation>
    </message>
    <message>
        <source>--map needs --png</source>
        <translation>--map richiede --png</translation>
    </message>
    <message>
        <source>%1 is the track itself</source>
        <translation>%1 è la traccia stessa</translation>
    </message>
    <message>
        <source>report the surface along a track (%1)</source>
        <translation>riportare la superficie lungo una traccia (%1)</translation>
    </message>
    <message>
        <source>surface database (.surface.sqlite) or a folder of them; several are read as one</source>
        <translation>database di superfici (.surface.sqlite) o una cartella che li contiene; più database sono letti come uno solo</translation>
    </message>
    <message>
        <source>no surface database given</source>
        <translation>nessun database di superfici indicato</translation>
    </message>
    <message>
        <source>a lone coordinate %1: give a latitude and a longitude</source>
        <translation>una coordinata isolata %1: indica una latitudine e una longitudine</translation>
    </message>
    <message>
        <source>%1 after the databases: give a latitude and a longitude, or nothing</source>
        <translation>%1 dopo i database: indica una latitudine e una longitudine, oppure niente</translation>
    </message>
    <message>
        <source>export the chunks as GeoJSON, or with --track the profile as lines</source>
        <translation>esportare i tratti come GeoJSON, o con --track il profilo come linee</translation>
    </message>
    <message>
        <source>the same as --geojson, as a GeoJSON text sequence of one feature per record</source>
        <translation>come --geojson, come sequenza di testi GeoJSON di un elemento per record</translation>
    </message>
    <message>
        <source>write the track back as GPX, one track segment per stretch of one answer</source>
        <translation>riscrivere la traccia come GPX, un segmento di traccia per tratto con una stessa risposta</translation>
    </message>
    <message>
        <source>--gpx needs --track</source>
        <translation>--gpx richiede --track</translation>
    </message>
    <message>
        <source>--per, --by and --bbox do not go with --track</source>
        <translation>--per, --by e --bbox non vanno con --track</translation>
    </message>
    <message>
        <source>--gpx needs a file name</source>
        <translation>--gpx richiede un nome di file</translation>
    </message>
    <message>
        <source>%1: %2 lines</source>
        <translation>%1: %2 linee</translation>
    </message>
    <message>
        <source>invalid --lookup value %1: give matched, cell or nearest</source>
        <translation>valore %1 di --lookup non valido: indicare matched, cell o nearest</translation>
    </message>
    <message>
        <source>search radius in metres: of the nearest-way lookup at a point and along a track with --lookup cell or nearest (default: 25), of the matched lookup (default: 50)</source>
        <translation>raggio di ricerca in metri: del percorso più vicino in un punto e lungo una traccia con --lookup cell o nearest (predefinito: 25), dell&apos;abbinamento ai percorsi (predefinito: 50)</translation>
    </message>
    <message>
        <source>answer the track by the ways it is matched to, or at each sample by the grid cell or the nearest way alone, as a map cursor does (default: matched)</source>
        <translation>rispondere per la traccia secondo i percorsi a cui è abbinata, o in ogni campione secondo la cella della griglia o il solo percorso più vicino, come un cursore sulla mappa (predefinito: matched)</translation>
    </message>
    <message>
        <source>--lookup, --travel and --gps-accuracy need --track</source>
        <translation>--lookup, --travel e --gps-accuracy richiedono --track</translation>
    </message>
    <message>
        <source>--travel and --gps-accuracy go with the matched lookup only</source>
        <translation>--travel e --gps-accuracy valgono solo con l&apos;abbinamento ai percorsi (matched)</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Annullato.</translation>
    </message>
    <message>
        <source>too few file descriptors: %1 may be open, a run needs %2 (ulimit -n)</source>
        <translation>troppo pochi descrittori di file: ne possono essere aperti %1, un&apos;esecuzione ne richiede %2 (ulimit -n)</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>Impossibile scrivere %1: non è stato possibile codificare l’immagine</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0, at most %2</source>
        <translation>raggio %1 non valido: indicare metri maggiori di 0, al massimo %2</translation>
    </message>
    <message>
        <source>invalid --png file %1: the picture is a PNG, give a name that ends in .png</source>
        <translation>file --png %1 non valido: l’immagine è un PNG, indicare un nome che finisce con .png</translation>
    </message>
    <message>
        <source>invalid box %1: its south edge %2 does not lie south of its north edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>rettangolo %1 non valido: il suo bordo sud %2 non è a sud del suo bordo nord %3; indicare minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid box %1: its west edge %2 does not lie west of its east edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>rettangolo %1 non valido: il suo bordo ovest %2 non è a ovest del suo bordo est %3; indicare minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid step %1: give metres from %2 on</source>
        <translation>passo %1 non valido: indicare metri a partire da %2</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres from %2 to %3</source>
        <translation>precisione GPS %1 non valida: indicare metri da %2 a %3</translation>
    </message>
    <message>
        <source>database</source>
        <comment>an argument&apos;s name</comment>
        <translation>database</translation>
    </message>
    <message>
        <source>lat</source>
        <comment>an argument&apos;s name</comment>
        <translation>lat</translation>
    </message>
    <message>
        <source>lon</source>
        <comment>an argument&apos;s name</comment>
        <translation>lon</translation>
    </message>
    <message>
        <source>invalid --travel value %1: give auto, any, car, bike or foot</source>
        <translation>valore %1 di --travel non valido: indicare auto, any, car, bike o foot</translation>
    </message>
    <message>
        <source>the ways a matched track may follow: chosen by the track&apos;s speed, every way, or those open to cars, bikes or walkers (default: auto; a track without times uses every way)</source>
        <translation>i percorsi che una traccia abbinata può seguire: scelti in base alla velocità della traccia, tutti, o quelli aperti ad auto, bici o pedoni (predefinito: auto; una traccia senza orari usa tutti i percorsi)</translation>
    </message>
    <message>
        <source>auto|metres</source>
        <translation>auto|metri</translation>
    </message>
    <message>
        <source>how far the track&apos;s points stray from the way in metres, for the matched lookup (default: auto, estimated from the track)</source>
        <translation>quanto i punti della traccia si discostano dal percorso, in metri, per l&apos;abbinamento ai percorsi (predefinito: auto, stimato dalla traccia)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>avviso: </translation>
    </message>
    <message>
        <source>invalid --jobs value %1: give threads from 1 to %2</source>
        <translation>valore di --jobs %1 non valido: indicare da 1 a %2 thread</translation>
    </message>
    <message>
        <source>path</source>
        <translation>percorso</translation>
    </message>
    <message>
        <source>report the surface along every track of these files and folders, one row each; the paths run to the next option</source>
        <translation>riportare la superficie lungo ogni traccia di questi file e cartelle, una riga per traccia; i percorsi arrivano fino all&apos;opzione successiva</translation>
    </message>
    <message>
        <source>read the track files of the folders&apos; subfolders too</source>
        <translation>leggere anche i file di traccia delle sottocartelle</translation>
    </message>
    <message>
        <source>threads</source>
        <translation>thread</translation>
    </message>
    <message>
        <source>profile the tracks on this many threads (default: the cores available)</source>
        <translation>profilare le tracce su questo numero di thread (predefinito: i core disponibili)</translation>
    </message>
    <message>
        <source>no progress line while the tracks are profiled</source>
        <translation>nessuna riga di avanzamento mentre le tracce vengono profilate</translation>
    </message>
    <message>
        <source>give --track or --tracks, not both</source>
        <translation>indicare --track o --tracks, non entrambi</translation>
    </message>
    <message>
        <source>--png, --gpx, --map, --per, --by and --bbox do not go with --tracks</source>
        <translation>--png, --gpx, --map, --per, --by e --bbox non vanno con --tracks</translation>
    </message>
    <message>
        <source>--tracks takes no latitude and longitude</source>
        <translation>--tracks non accetta latitudine e longitudine</translation>
    </message>
    <message>
        <source>--recursive, --jobs and --quiet need --tracks</source>
        <translation>--recursive, --jobs e --quiet richiedono --tracks</translation>
    </message>
    <message>
        <source>--tracks needs the names of files or folders</source>
        <translation>--tracks richiede nomi di file o cartelle</translation>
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
        <translation>Dati © contributori di OpenStreetMap</translation>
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
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>memoria insufficiente per un&apos;immagine di %1 x %2 pixel</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>l&apos;immagine sarebbe di %1 x %2 pixel; un lato può averne al massimo %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe di superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo di percorso</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfileChart</name>
    <message>
        <source>no data</source>
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>l&apos;immagine sarebbe di %1 x %2 pixel; un lato può averne al massimo %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe di superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo di percorso</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>memoria insufficiente per un&apos;immagine di %1 x %2 pixel</translation>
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
        <translation>nessuno</translation>
    </message>
    <message>
        <source>region</source>
        <translation>regione</translation>
    </message>
    <message>
        <source>source</source>
        <translation>sorgente</translation>
    </message>
    <message>
        <source>OSM timestamp</source>
        <translation>data e ora OSM</translation>
    </message>
    <message>
        <source>built</source>
        <translation>costruito</translation>
    </message>
    <message>
        <source>area</source>
        <translation>area</translation>
    </message>
    <message>
        <source>chunks</source>
        <translation>tratti</translation>
    </message>
    <message>
        <source>ways</source>
        <translation>percorsi</translation>
    </message>
    <message>
        <source>tag combinations</source>
        <translation>combinazioni di etichette</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>length (km)</source>
        <translation>lunghezza (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>quota</translation>
    </message>
    <message>
        <source>total</source>
        <translation>totale</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe di superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo di percorso</translation>
    </message>
    <message>
        <source>databases</source>
        <translation>database</translation>
    </message>
    <message>
        <source>database</source>
        <translation>database</translation>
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
        <translation>lunghezza (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>quota</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>total</source>
        <translation>totale</translation>
    </message>
    <message>
        <source>track</source>
        <translation>traccia</translation>
    </message>
    <message>
        <source>length</source>
        <translation>lunghezza</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>campioni</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; nearest way within %3 m</source>
        <translation>%1, al massimo ogni %2 m; percorso più vicino entro %3 m</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe di superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo di percorso</translation>
    </message>
    <message>
        <source>label</source>
        <translation>superficie</translation>
    </message>
    <message>
        <source>from (km)</source>
        <translation>da (km)</translation>
    </message>
    <message>
        <source>to (km)</source>
        <translation>a (km)</translation>
    </message>
    <message>
        <source>not paved</source>
        <translation>non pavimentato</translation>
    </message>
    <message>
        <source>not paved: none</source>
        <translation>non pavimentato: nessuno</translation>
    </message>
    <message>
        <source>... and %1 more stretches that are not paved</source>
        <translation>... e altri %1 tratti non pavimentati</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; the nearest way alone, within %3 m</source>
        <translation>%1, al massimo ogni %2 m; solo il percorso più vicino, entro %3 m</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; matched to the ways (travel: %3, GPS accuracy %4, radius %5 m)</source>
        <translation>%1, al massimo ogni %2 m; abbinato ai percorsi (spostamento: %3, precisione GPS %4, raggio %5 m)</translation>
    </message>
    <message>
        <source>%1, as the track has no times</source>
        <translation>%1, perché la traccia non ha orari</translation>
    </message>
    <message>
        <source>%1, from a median speed of %2 m/s</source>
        <translation>%1, in base a una velocità mediana di %2 m/s</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 m, estimated from the track</source>
        <translation>%1 m, stimato dalla traccia</translation>
    </message>
    <message>
        <source>break</source>
        <translation>interruzione</translation>
    </message>
    <message>
        <source>%1 to %2 km: %3; answered by the nearest way within %4 m</source>
        <translation>da %1 a %2 km: %3; risposta dal percorso più vicino entro %4 m</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackRun</name>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 byte</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>Impossibile scrivere %1: non è stato possibile codificare l’immagine</translation>
    </message>
</context>
<context>
    <name>CTrackBatch</name>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>impossibile avviare un thread: %1</translation>
    </message>
</context>
<context>
    <name>CTrackBatchProgress</name>
    <message>
        <source>%1 of %2 tracks, %3 failed, %4 tracks/s, %5 left</source>
        <translation>%1 di %2 tracce, %3 non riuscite, %4 tracce/s, mancano %5</translation>
    </message>
</context>
<context>
    <name>CTrackBatchTable</name>
    <message>
        <source>lookup</source>
        <translation>ricerca</translation>
    </message>
    <message>
        <source>travel</source>
        <translation>spostamento</translation>
    </message>
    <message>
        <source>GPS accuracy (m)</source>
        <translation>precisione GPS (m)</translation>
    </message>
    <message>
        <source>total of %1 read</source>
        <translation>totale di %1 lette</translation>
    </message>
    <message>
        <source>not read: %1</source>
        <translation>non lette: %1</translation>
    </message>
</context>
</TS>
