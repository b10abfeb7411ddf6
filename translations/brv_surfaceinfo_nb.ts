<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>CInfoArea</name>
    <message>
        <source>the point %1, %2 lies outside the database&apos;s area %3</source>
        <translation>punktet %1, %2 ligger utenfor databasens område %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the database&apos;s area %2</source>
        <translation>rektangelet %1 ligger utenfor databasens område %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the database&apos;s area %2</source>
        <translation>sporet %1 ligger utenfor databasens område %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the database&apos;s area %4</source>
        <translation>%1 av %2 km av sporet %3 ligger utenfor databasens område %4</translation>
    </message>
    <message>
        <source>the point %1, %2 lies outside the area of every database: %3</source>
        <translation>punktet %1, %2 ligger utenfor områdene til alle databasene: %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the area of every database: %2</source>
        <translation>rektangelet %1 ligger utenfor områdene til alle databasene: %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the area of every database: %2</source>
        <translation>sporet %1 ligger utenfor områdene til alle databasene: %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the area of every database: %4</source>
        <translation>%1 av %2 km av sporet %3 ligger utenfor områdene til alle databasene: %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a database file and its area</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1; latitude comes first: --bbox %2 would meet it</source>
        <translation>%1; breddegraden kommer først: --bbox %2 ville treffe det</translation>
    </message>
</context>
<context>
    <name>CInfoBatchJob</name>
    <message>
        <source>no track file in %1</source>
        <translation>ingen sporfil i %1</translation>
    </message>
    <message>
        <source>tracks: %1, failed: %2</source>
        <translation>spor: %1, mislyktes: %2</translation>
    </message>
    <message>
        <source>%1 threads ran, not %2: each reads %3 database files, and the process may open too few files for more (ulimit -n)</source>
        <translation>%1 tråder kjørte, ikke %2: hver leser %3 databasefiler, og prosessen kan åpne for få filer til flere (ulimit -n)</translation>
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
        <translation>%1: ikke nok minne til linjene i profilen</translation>
    </message>
</context>
<context>
    <name>COutputFiles</name>
    <message>
        <source>%1 is not a regular file; it is left as it is</source>
        <translation>%1 er ikke en vanlig fil; den blir stående som den er</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2; its earlier contents are in %3</source>
        <translation>kunne ikke legge %1 tilbake: %2; det tidligere innholdet ligger i %3</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Kunne ikke skrive %1: %2</translation>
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
        <translation>bitene følger ikke rekkefølgen til veiene sine, så den kan ikke leses sammen med andre databaser</translation>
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
        <translation>meter</translation>
    </message>
    <message>
        <source>print the summary or the report along a track as one JSON object, or the answers at the point one per line</source>
        <translation>skriv ut sammendraget eller rapporten langs et spor som ett JSON-objekt, eller svarene i punktet ett per linje</translation>
    </message>
    <message>
        <source>draw the chunks into a PNG picture, with its world file (.pgw) beside it</source>
        <translation>tegn bitene i et PNG-bilde, med world-filen (.pgw) ved siden av</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fil</translation>
    </message>
    <message>
        <source>colour the picture by surface class or by way type (default: class)</source>
        <translation>fargelegg bildet etter dekkeklasse eller veitype (standard: class)</translation>
    </message>
    <message>
        <source>width of the picture (default: 2000)</source>
        <translation>bredden på bildet (standard: 2000)</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>piksler</translation>
    </message>
    <message>
        <source>area of the picture or export in degrees (default: the database&apos;s)</source>
        <translation>området for bildet eller eksporten i grader (standard: databasens)</translation>
    </message>
    <message>
        <source>minlat,minlon,maxlat,maxlon</source>
        <translation>minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>one GeoJSON feature per chunk or per OSM way (default: chunk)</source>
        <translation>ett GeoJSON-objekt per bit eller per OSM-vei (standard: chunk)</translation>
    </message>
    <message>
        <source>spacing of the samples along the track in metres (default: 10)</source>
        <translation>avstand mellom prøvepunktene langs sporet i meter (standard: 10)</translation>
    </message>
    <message>
        <source>write one CSV row per sample along the track</source>
        <translation>skriv én CSV-rad per prøvepunkt langs sporet</translation>
    </message>
    <message>
        <source>draw the track over the database&apos;s chunks in the --png picture of a track</source>
        <translation>tegn sporet over databasens biter i --png-bildet av et spor</translation>
    </message>
    <message>
        <source>Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, a picture of its ways or a GeoJSON export.</source>
        <translation>Viser hva en Brelvik-dekkedatabase inneholder: et sammendrag, dekket leseren finner i et punkt, et bilde av veiene eller en GeoJSON-eksport.</translation>
    </message>
    <message>
        <source>latitude of a point to look up, in degrees</source>
        <translation>breddegraden til punktet som skal slås opp, i grader</translation>
    </message>
    <message>
        <source>longitude of that point, in degrees</source>
        <translation>lengdegraden til punktet, i grader</translation>
    </message>
    <message>
        <source>invalid latitude %1: give degrees from -90 to 90</source>
        <translation>ugyldig breddegrad %1: oppgi grader fra -90 til 90</translation>
    </message>
    <message>
        <source>invalid longitude %1: give degrees from -180 to 180</source>
        <translation>ugyldig lengdegrad %1: oppgi grader fra -180 til 180</translation>
    </message>
    <message>
        <source>give --geojson or --geojsonseq, not both</source>
        <translation>oppgi --geojson eller --geojsonseq, ikke begge</translation>
    </message>
    <message>
        <source>invalid --per value %1: give chunk or way</source>
        <translation>ugyldig verdi %1 for --per: oppgi chunk eller way</translation>
    </message>
    <message>
        <source>--per needs --geojson or --geojsonseq</source>
        <translation>--per krever --geojson eller --geojsonseq</translation>
    </message>
    <message>
        <source>--radius needs a latitude and a longitude</source>
        <translation>--radius krever en breddegrad og en lengdegrad</translation>
    </message>
    <message>
        <source>--json prints the summary or the answers at a point, not with --png or --geojson</source>
        <translation>--json skriver ut sammendraget eller svarene i et punkt, ikke sammen med --png eller --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson take no latitude and longitude</source>
        <translation>--png og --geojson tar ingen breddegrad og lengdegrad</translation>
    </message>
    <message>
        <source>--by and --width need --png</source>
        <translation>--by og --width krever --png</translation>
    </message>
    <message>
        <source>--bbox needs --png or --geojson</source>
        <translation>--bbox krever --png eller --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson need a file name</source>
        <translation>--png og --geojson krever et filnavn</translation>
    </message>
    <message>
        <source>invalid --by value %1: give class or waytype</source>
        <translation>ugyldig verdi %1 for --by: oppgi class eller waytype</translation>
    </message>
    <message>
        <source>invalid width %1: give pixels from %2 to %3</source>
        <translation>ugyldig bredde %1: oppgi piksler fra %2 til %3</translation>
    </message>
    <message>
        <source>invalid box %1: give minlat,minlon,maxlat,maxlon in degrees</source>
        <translation>ugyldig rektangel %1: oppgi minlat,minlon,maxlat,maxlon i grader</translation>
    </message>
    <message>
        <source>invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>ugyldig rektangel %1: breddegrader går fra -90 til 90, lengdegrader fra -180 til 180</translation>
    </message>
    <message>
        <source>%1 is the database itself</source>
        <translation>%1 er selve databasen</translation>
    </message>
    <message>
        <source>%1 would be written twice</source>
        <translation>%1 ville blitt skrevet to ganger</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>celle</translation>
    </message>
    <message>
        <source>nearest within %1 m</source>
        <translation>nærmeste innen %1 m</translation>
    </message>
    <message>
        <source>lookup</source>
        <translation>oppslag</translation>
    </message>
    <message>
        <source>label</source>
        <translation>dekke</translation>
    </message>
    <message>
        <source>class</source>
        <translation>klasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>veitype</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>farge</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>ingen data</translation>
    </message>
    <message>
        <source>%1, OpenStreetMap data of %2</source>
        <translation>%1, OpenStreetMap-data fra %2</translation>
    </message>
    <message>
        <source>%1: %2 x %3 pixels, %4 chunks</source>
        <translation>%1: %2 x %3 piksler, %4 biter</translation>
    </message>
    <message>
        <source>%1: %2 features</source>
        <translation>%1: %2 objekter</translation>
    </message>
    <message>
        <source>--step, --csv and --map need --track</source>
        <translation>--step, --csv og --map krever --track</translation>
    </message>
    <message>
        <source>--track takes no latitude and longitude</source>
        <translation>--track tar ingen breddegrad og lengdegrad</translation>
    </message>
    <message>
        <source>--track and --csv need a file name</source>
        <translation>--track og --csv krever et filnavn</translation>
    </message>
    <message>
        <source>--map needs --png</source>
        <translation>--map krever --png</translation>
    </message>
    <message>
        <source>%1 is the track itself</source>
        <translation>%1 er selve sporet</translation>
    </message>
    <message>
        <source>report the surface along a track (%1)</source>
        <translation>rapporter dekket langs et spor (%1)</translation>
    </message>
    <message>
        <source>surface database (.surface.sqlite) or a folder of them; several are read as one</source>
        <translation>dekkedatabase (.surface.sqlite) eller en mappe med slike; flere leses som én</translation>
    </message>
    <message>
        <source>no surface database given</source>
        <translation>ingen dekkedatabase oppgitt</translation>
    </message>
    <message>
        <source>a lone coordinate %1: give a latitude and a longitude</source>
        <translation>en enslig koordinat %1: oppgi en breddegrad og en lengdegrad</translation>
    </message>
    <message>
        <source>%1 after the databases: give a latitude and a longitude, or nothing</source>
        <translation>%1 etter databasene: oppgi en breddegrad og en lengdegrad, eller ingenting</translation>
    </message>
    <message>
        <source>export the chunks as GeoJSON, or with --track the profile as lines</source>
        <translation>eksporter bitene som GeoJSON, eller med --track profilen som linjer</translation>
    </message>
    <message>
        <source>the same as --geojson, as a GeoJSON text sequence of one feature per record</source>
        <translation>det samme som --geojson, som en GeoJSON-tekstsekvens med ett objekt per post</translation>
    </message>
    <message>
        <source>write the track back as GPX, one track segment per stretch of one answer</source>
        <translation>skriv sporet tilbake som GPX, ett sporsegment per strekning med samme svar</translation>
    </message>
    <message>
        <source>--gpx needs --track</source>
        <translation>--gpx krever --track</translation>
    </message>
    <message>
        <source>--per, --by and --bbox do not go with --track</source>
        <translation>--per, --by og --bbox kan ikke brukes med --track</translation>
    </message>
    <message>
        <source>--gpx needs a file name</source>
        <translation>--gpx krever et filnavn</translation>
    </message>
    <message>
        <source>%1: %2 lines</source>
        <translation>%1: %2 linjer</translation>
    </message>
    <message>
        <source>invalid --lookup value %1: give matched, cell or nearest</source>
        <translation>ugyldig verdi %1 for --lookup: oppgi matched, cell eller nearest</translation>
    </message>
    <message>
        <source>search radius in metres: of the nearest-way lookup at a point and along a track with --lookup cell or nearest (default: 25), of the matched lookup (default: 50)</source>
        <translation>søkeradius i meter: for nærmeste vei i et punkt og langs et spor med --lookup cell eller nearest (standard: 25), for tilpasningen til veiene (standard: 50)</translation>
    </message>
    <message>
        <source>answer the track by the ways it is matched to, or at each sample by the grid cell or the nearest way alone, as a map cursor does (default: matched)</source>
        <translation>besvar sporet etter veiene det tilpasses til, eller i hvert prøvepunkt etter rutenettcellen eller bare nærmeste vei, slik en kartmarkør gjør (standard: matched)</translation>
    </message>
    <message>
        <source>--lookup, --travel and --gps-accuracy need --track</source>
        <translation>--lookup, --travel og --gps-accuracy krever --track</translation>
    </message>
    <message>
        <source>--travel and --gps-accuracy go with the matched lookup only</source>
        <translation>--travel og --gps-accuracy gjelder bare tilpasningen til veiene (matched)</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Avbrutt.</translation>
    </message>
    <message>
        <source>too few file descriptors: %1 may be open, a run needs %2 (ulimit -n)</source>
        <translation>for få filbeskrivere: %1 kan være åpne, en kjøring trenger %2 (ulimit -n)</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>Kunne ikke skrive %1: bildet kunne ikke kodes</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Kunne ikke skrive %1: %2</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0, at most %2</source>
        <translation>ugyldig radius %1: oppgi meter over 0, høyst %2</translation>
    </message>
    <message>
        <source>invalid --png file %1: the picture is a PNG, give a name that ends in .png</source>
        <translation>ugyldig --png-fil %1: bildet er en PNG, oppgi et navn som slutter på .png</translation>
    </message>
    <message>
        <source>invalid box %1: its south edge %2 does not lie south of its north edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>ugyldig rektangel %1: sørkanten %2 ligger ikke sør for nordkanten %3; oppgi minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid box %1: its west edge %2 does not lie west of its east edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>ugyldig rektangel %1: vestkanten %2 ligger ikke vest for østkanten %3; oppgi minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid step %1: give metres from %2 on</source>
        <translation>ugyldig steglengde %1: oppgi meter fra %2</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres from %2 to %3</source>
        <translation>ugyldig GPS-nøyaktighet %1: oppgi meter fra %2 til %3</translation>
    </message>
    <message>
        <source>database</source>
        <comment>an argument&apos;s name</comment>
        <translation>database</translation>
    </message>
    <message>
        <source>lat</source>
        <comment>an argument&apos;s name</comment>
        <translation>bredde</translation>
    </message>
    <message>
        <source>lon</source>
        <comment>an argument&apos;s name</comment>
        <translation>lengde</translation>
    </message>
    <message>
        <source>invalid --travel value %1: give auto, any, car, bike or foot</source>
        <translation>ugyldig verdi %1 for --travel: oppgi auto, any, car, bike eller foot</translation>
    </message>
    <message>
        <source>the ways a matched track may follow: chosen by the track&apos;s speed, every way, or those open to cars, bikes or walkers (default: auto; a track without times uses every way)</source>
        <translation>veiene et tilpasset spor kan følge: valgt ut fra sporets fart, alle veier, eller de som er åpne for biler, sykler eller gående (standard: auto; et spor uten tider bruker alle veier)</translation>
    </message>
    <message>
        <source>auto|metres</source>
        <translation>auto|meter</translation>
    </message>
    <message>
        <source>how far the track&apos;s points stray from the way in metres, for the matched lookup (default: auto, estimated from the track)</source>
        <translation>hvor langt sporets punkter avviker fra veien i meter, for tilpasningen til veiene (standard: auto, anslått ut fra sporet)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>advarsel: </translation>
    </message>
    <message>
        <source>invalid --jobs value %1: give threads from 1 to %2</source>
        <translation>ugyldig verdi %1 for --jobs: oppgi tråder fra 1 til %2</translation>
    </message>
    <message>
        <source>path</source>
        <translation>sti</translation>
    </message>
    <message>
        <source>report the surface along every track of these files and folders, one row each; the paths run to the next option</source>
        <translation>rapporter dekket langs hvert spor i disse filene og mappene, én rad per spor; stiene går fram til neste valg</translation>
    </message>
    <message>
        <source>read the track files of the folders&apos; subfolders too</source>
        <translation>les også sporfilene i undermappene</translation>
    </message>
    <message>
        <source>threads</source>
        <translation>tråder</translation>
    </message>
    <message>
        <source>profile the tracks on this many threads (default: the cores available)</source>
        <translation>profiler sporene på så mange tråder (standard: kjernene som er tilgjengelige)</translation>
    </message>
    <message>
        <source>no progress line while the tracks are profiled</source>
        <translation>ingen framdriftslinje mens sporene profileres</translation>
    </message>
    <message>
        <source>give --track or --tracks, not both</source>
        <translation>oppgi --track eller --tracks, ikke begge</translation>
    </message>
    <message>
        <source>--png, --gpx, --map, --per, --by and --bbox do not go with --tracks</source>
        <translation>--png, --gpx, --map, --per, --by og --bbox går ikke sammen med --tracks</translation>
    </message>
    <message>
        <source>--tracks takes no latitude and longitude</source>
        <translation>--tracks tar ingen breddegrad og lengdegrad</translation>
    </message>
    <message>
        <source>--recursive, --jobs and --quiet need --tracks</source>
        <translation>--recursive, --jobs og --quiet trenger --tracks</translation>
    </message>
    <message>
        <source>--tracks needs the names of files or folders</source>
        <translation>--tracks trenger navn på filer eller mapper</translation>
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
        <translation>Data © OpenStreetMap-bidragsytere</translation>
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
        <translation>ingen data</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>ikke nok minne til et bilde på %1 x %2 piksler</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>bildet ville blitt %1 x %2 piksler; en side kan ha høyst %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>dekkeklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>veitype</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfileChart</name>
    <message>
        <source>no data</source>
        <translation>ingen data</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>bildet ville blitt %1 x %2 piksler; en side kan ha høyst %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>dekkeklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>veitype</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>ikke nok minne til et bilde på %1 x %2 piksler</translation>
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
        <translation>ingen</translation>
    </message>
    <message>
        <source>region</source>
        <translation>region</translation>
    </message>
    <message>
        <source>source</source>
        <translation>kilde</translation>
    </message>
    <message>
        <source>OSM timestamp</source>
        <translation>OSM-tidsstempel</translation>
    </message>
    <message>
        <source>built</source>
        <translation>bygget</translation>
    </message>
    <message>
        <source>area</source>
        <translation>område</translation>
    </message>
    <message>
        <source>chunks</source>
        <translation>biter</translation>
    </message>
    <message>
        <source>ways</source>
        <translation>veier</translation>
    </message>
    <message>
        <source>tag combinations</source>
        <translation>taggkombinasjoner</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>ingen data</translation>
    </message>
    <message>
        <source>length (km)</source>
        <translation>lengde (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>andel</translation>
    </message>
    <message>
        <source>total</source>
        <translation>totalt</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>dekkeklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>veitype</translation>
    </message>
    <message>
        <source>databases</source>
        <translation>databaser</translation>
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
        <translation>lengde (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>andel</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>ingen data</translation>
    </message>
    <message>
        <source>total</source>
        <translation>totalt</translation>
    </message>
    <message>
        <source>track</source>
        <translation>spor</translation>
    </message>
    <message>
        <source>length</source>
        <translation>lengde</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>prøvepunkter</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; nearest way within %3 m</source>
        <translation>%1, høyst hver %2 m; nærmeste vei innen %3 m</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>dekkeklasse</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>veitype</translation>
    </message>
    <message>
        <source>label</source>
        <translation>dekke</translation>
    </message>
    <message>
        <source>from (km)</source>
        <translation>fra (km)</translation>
    </message>
    <message>
        <source>to (km)</source>
        <translation>til (km)</translation>
    </message>
    <message>
        <source>not paved</source>
        <translation>ikke fast dekke</translation>
    </message>
    <message>
        <source>not paved: none</source>
        <translation>ikke fast dekke: ingen</translation>
    </message>
    <message>
        <source>... and %1 more stretches that are not paved</source>
        <translation>... og %1 strekninger til uten fast dekke</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; the nearest way alone, within %3 m</source>
        <translation>%1, høyst hver %2 m; bare nærmeste vei innen %3 m</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; matched to the ways (travel: %3, GPS accuracy %4, radius %5 m)</source>
        <translation>%1, høyst hver %2 m; tilpasset veiene (reisemåte: %3, GPS-nøyaktighet %4, radius %5 m)</translation>
    </message>
    <message>
        <source>%1, as the track has no times</source>
        <translation>%1, siden sporet ikke har tider</translation>
    </message>
    <message>
        <source>%1, from a median speed of %2 m/s</source>
        <translation>%1, ut fra en medianfart på %2 m/s</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 m, estimated from the track</source>
        <translation>%1 m, anslått ut fra sporet</translation>
    </message>
    <message>
        <source>break</source>
        <translation>brudd</translation>
    </message>
    <message>
        <source>%1 to %2 km: %3; answered by the nearest way within %4 m</source>
        <translation>%1 til %2 km: %3; besvart av nærmeste vei innenfor %4 m</translation>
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
        <translation>Kunne ikke skrive %1: bildet kunne ikke kodes</translation>
    </message>
</context>
<context>
    <name>CTrackBatch</name>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>kan ikke starte en tråd: %1</translation>
    </message>
</context>
<context>
    <name>CTrackBatchProgress</name>
    <message>
        <source>%1 of %2 tracks, %3 failed, %4 tracks/s, %5 left</source>
        <translation>%1 av %2 spor, %3 mislyktes, %4 spor/s, %5 igjen</translation>
    </message>
</context>
<context>
    <name>CTrackBatchTable</name>
    <message>
        <source>lookup</source>
        <translation>oppslag</translation>
    </message>
    <message>
        <source>travel</source>
        <translation>reisemåte</translation>
    </message>
    <message>
        <source>GPS accuracy (m)</source>
        <translation>GPS-nøyaktighet (m)</translation>
    </message>
    <message>
        <source>total of %1 read</source>
        <translation>totalt for %1 lest</translation>
    </message>
    <message>
        <source>not read: %1</source>
        <translation>ikke lest: %1</translation>
    </message>
</context>
</TS>
