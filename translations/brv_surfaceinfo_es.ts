<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CInfoArea</name>
    <message>
        <source>the point %1, %2 lies outside the database&apos;s area %3</source>
        <translation>el punto %1, %2 está fuera del área de la base de datos %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the database&apos;s area %2</source>
        <translation>el rectángulo %1 está fuera del área de la base de datos %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the database&apos;s area %2</source>
        <translation>el track %1 está fuera del área de la base de datos %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the database&apos;s area %4</source>
        <translation>%1 de %2 km del track %3 están fuera del área de la base de datos %4</translation>
    </message>
    <message>
        <source>the point %1, %2 lies outside the area of every database: %3</source>
        <translation>el punto %1, %2 está fuera del área de todas las bases de datos: %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the area of every database: %2</source>
        <translation>el rectángulo %1 está fuera del área de todas las bases de datos: %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the area of every database: %2</source>
        <translation>el track %1 está fuera del área de todas las bases de datos: %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the area of every database: %4</source>
        <translation>%1 de %2 km del track %3 están fuera del área de todas las bases de datos: %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a database file and its area</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1; latitude comes first: --bbox %2 would meet it</source>
        <translation>%1; la latitud va primero: --bbox %2 la tocaría</translation>
    </message>
</context>
<context>
    <name>CInfoBatchJob</name>
    <message>
        <source>no track file in %1</source>
        <translation>ningún archivo de recorrido en %1</translation>
    </message>
    <message>
        <source>tracks: %1, failed: %2</source>
        <translation>recorridos: %1, fallidos: %2</translation>
    </message>
    <message>
        <source>%1 threads ran, not %2: each reads %3 database files, and the process may open too few files for more (ulimit -n)</source>
        <translation>se ejecutaron %1 hilos, no %2: cada uno lee %3 archivos de base de datos y el proceso puede abrir demasiado pocos archivos para más (ulimit -n)</translation>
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
        <translation>%1: memoria insuficiente para las líneas del perfil</translation>
    </message>
</context>
<context>
    <name>COutputFiles</name>
    <message>
        <source>%1 is not a regular file; it is left as it is</source>
        <translation>%1 no es un archivo normal; se deja como está</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2; its earlier contents are in %3</source>
        <translation>no se pudo restituir %1: %2; su contenido anterior está en %3</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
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
        <translation>sus tramos no siguen el orden de sus vías, así que no puede leerse junto con otras bases de datos</translation>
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
        <translation>metros</translation>
    </message>
    <message>
        <source>print the summary or the report along a track as one JSON object, or the answers at the point one per line</source>
        <translation>mostrar el resumen o el informe a lo largo de un track como un objeto JSON, o las respuestas en el punto una por línea</translation>
    </message>
    <message>
        <source>draw the chunks into a PNG picture, with its world file (.pgw) beside it</source>
        <translation>dibujar los tramos en una imagen PNG, con su archivo de georreferencia (.pgw) al lado</translation>
    </message>
    <message>
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>colour the picture by surface class or by way type (default: class)</source>
        <translation>colorear la imagen por clase de superficie o por tipo de vía (predeterminado: class)</translation>
    </message>
    <message>
        <source>width of the picture (default: 2000)</source>
        <translation>anchura de la imagen (predeterminado: 2000)</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>area of the picture or export in degrees (default: the database&apos;s)</source>
        <translation>área de la imagen o de la exportación en grados (predeterminado: la de la base de datos)</translation>
    </message>
    <message>
        <source>minlat,minlon,maxlat,maxlon</source>
        <translation>minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>one GeoJSON feature per chunk or per OSM way (default: chunk)</source>
        <translation>un elemento GeoJSON por tramo o por vía de OSM (predeterminado: chunk)</translation>
    </message>
    <message>
        <source>spacing of the samples along the track in metres (default: 10)</source>
        <translation>separación de las muestras a lo largo del track, en metros (predeterminado: 10)</translation>
    </message>
    <message>
        <source>write one CSV row per sample along the track</source>
        <translation>escribir una fila CSV por muestra a lo largo del track</translation>
    </message>
    <message>
        <source>draw the track over the database&apos;s chunks in the --png picture of a track</source>
        <translation>dibujar el track sobre los tramos de la base de datos en la imagen --png de un track</translation>
    </message>
    <message>
        <source>Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, a picture of its ways or a GeoJSON export.</source>
        <translation>Muestra lo que contiene una base de datos de superficies de Brelvik: un resumen, la superficie que el lector encuentra en un punto, una imagen de sus vías o una exportación GeoJSON.</translation>
    </message>
    <message>
        <source>latitude of a point to look up, in degrees</source>
        <translation>latitud del punto que consultar, en grados</translation>
    </message>
    <message>
        <source>longitude of that point, in degrees</source>
        <translation>longitud de ese punto, en grados</translation>
    </message>
    <message>
        <source>invalid latitude %1: give degrees from -90 to 90</source>
        <translation>latitud %1 no válida: indique grados de -90 a 90</translation>
    </message>
    <message>
        <source>invalid longitude %1: give degrees from -180 to 180</source>
        <translation>longitud %1 no válida: indique grados de -180 a 180</translation>
    </message>
    <message>
        <source>give --geojson or --geojsonseq, not both</source>
        <translation>indique --geojson o --geojsonseq, no ambos</translation>
    </message>
    <message>
        <source>invalid --per value %1: give chunk or way</source>
        <translation>valor %1 de --per no válido: indique chunk o way</translation>
    </message>
    <message>
        <source>--per needs --geojson or --geojsonseq</source>
        <translation>--per necesita --geojson o --geojsonseq</translation>
    </message>
    <message>
        <source>--radius needs a latitude and a longitude</source>
        <translation>--radius necesita una latitud y una longitud</translation>
    </message>
    <message>
        <source>--json prints the summary or the answers at a point, not with --png or --geojson</source>
        <translation>--json muestra el resumen o las respuestas en un punto, no con --png ni --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson take no latitude and longitude</source>
        <translation>--png y --geojson no admiten latitud ni longitud</translation>
    </message>
    <message>
        <source>--by and --width need --png</source>
        <translation>--by y --width necesitan --png</translation>
    </message>
    <message>
        <source>--bbox needs --png or --geojson</source>
        <translation>--bbox necesita --png o --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson need a file name</source>
        <translation>--png y --geojson necesitan un nombre de archivo</translation>
    </message>
    <message>
        <source>invalid --by value %1: give class or waytype</source>
        <translation>valor %1 de --by no válido: indique class o waytype</translation>
    </message>
    <message>
        <source>invalid width %1: give pixels from %2 to %3</source>
        <translation>anchura %1 no válida: indique píxeles de %2 a %3</translation>
    </message>
    <message>
        <source>invalid box %1: give minlat,minlon,maxlat,maxlon in degrees</source>
        <translation>rectángulo %1 no válido: indique minlat,minlon,maxlat,maxlon en grados</translation>
    </message>
    <message>
        <source>invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>rectángulo %1 no válido: las latitudes van de -90 a 90 y las longitudes de -180 a 180</translation>
    </message>
    <message>
        <source>%1 is the database itself</source>
        <translation>%1 es la propia base de datos</translation>
    </message>
    <message>
        <source>%1 would be written twice</source>
        <translation>%1 se escribiría dos veces</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>celda</translation>
    </message>
    <message>
        <source>nearest within %1 m</source>
        <translation>el más cercano a menos de %1 m</translation>
    </message>
    <message>
        <source>lookup</source>
        <translation>consulta</translation>
    </message>
    <message>
        <source>label</source>
        <translation>superficie</translation>
    </message>
    <message>
        <source>class</source>
        <translation>clase</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo de vía</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>color</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>%1, OpenStreetMap data of %2</source>
        <translation>%1, datos de OpenStreetMap del %2</translation>
    </message>
    <message>
        <source>%1: %2 x %3 pixels, %4 chunks</source>
        <translation>%1: %2 x %3 píxeles, %4 tramos</translation>
    </message>
    <message>
        <source>%1: %2 features</source>
        <translation>%1: %2 elementos</translation>
    </message>
    <message>
        <source>--step, --csv and --map need --track</source>
        <translation>--step, --csv y --map necesitan --track</translation>
    </message>
    <message>
        <source>--track takes no latitude and longitude</source>
        <translation>--track no admite latitud ni longitud</translation>
    </message>
    <message>
        <source>--track and --csv need a file name</source>
        <translation>--track y --csv necesitan un nombre de archivo</translation>
    </message>
    <message>
        <source>--map needs --png</source>
        <translation>--map necesita --png</translation>
    </message>
    <message>
        <source>%1 is the track itself</source>
        <translation>%1 es el propio track</translation>
    </message>
    <message>
        <source>report the surface along a track (%1)</source>
        <translation>informar de la superficie a lo largo de un track (%1)</translation>
    </message>
    <message>
        <source>surface database (.surface.sqlite) or a folder of them; several are read as one</source>
        <translation>base de datos de superficies (.surface.sqlite) o una carpeta de ellas; varias se leen como una sola</translation>
    </message>
    <message>
        <source>no surface database given</source>
        <translation>no se ha indicado ninguna base de datos de superficies</translation>
    </message>
    <message>
        <source>a lone coordinate %1: give a latitude and a longitude</source>
        <translation>una coordenada suelta %1: indique una latitud y una longitud</translation>
    </message>
    <message>
        <source>%1 after the databases: give a latitude and a longitude, or nothing</source>
        <translation>%1 tras las bases de datos: indique una latitud y una longitud, o nada</translation>
    </message>
    <message>
        <source>export the chunks as GeoJSON, or with --track the profile as lines</source>
        <translation>exportar los tramos como GeoJSON, o con --track el perfil como líneas</translation>
    </message>
    <message>
        <source>the same as --geojson, as a GeoJSON text sequence of one feature per record</source>
        <translation>lo mismo que --geojson, como secuencia de textos GeoJSON de un elemento por registro</translation>
    </message>
    <message>
        <source>write the track back as GPX, one track segment per stretch of one answer</source>
        <translation>escribir el track de vuelta como GPX, un segmento de track por tramo de una misma respuesta</translation>
    </message>
    <message>
        <source>--gpx needs --track</source>
        <translation>--gpx necesita --track</translation>
    </message>
    <message>
        <source>--per, --by and --bbox do not go with --track</source>
        <translation>--per, --by y --bbox no se combinan con --track</translation>
    </message>
    <message>
        <source>--gpx needs a file name</source>
        <translation>--gpx necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>%1: %2 lines</source>
        <translation>%1: %2 líneas</translation>
    </message>
    <message>
        <source>invalid --lookup value %1: give matched, cell or nearest</source>
        <translation>valor %1 de --lookup no válido: indique matched, cell o nearest</translation>
    </message>
    <message>
        <source>search radius in metres: of the nearest-way lookup at a point and along a track with --lookup cell or nearest (default: 25), of the matched lookup (default: 50)</source>
        <translation>radio de búsqueda en metros: de la vía más cercana en un punto y a lo largo de un track con --lookup cell o nearest (predeterminado: 25), del ajuste a las vías (predeterminado: 50)</translation>
    </message>
    <message>
        <source>answer the track by the ways it is matched to, or at each sample by the grid cell or the nearest way alone, as a map cursor does (default: matched)</source>
        <translation>responder por el track según las vías a las que se ajusta, o en cada muestra según la celda de la cuadrícula o solo la vía más cercana, como un cursor en el mapa (predeterminado: matched)</translation>
    </message>
    <message>
        <source>--lookup, --travel and --gps-accuracy need --track</source>
        <translation>--lookup, --travel y --gps-accuracy necesitan --track</translation>
    </message>
    <message>
        <source>--travel and --gps-accuracy go with the matched lookup only</source>
        <translation>--travel y --gps-accuracy solo van con el ajuste a las vías (matched)</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <source>too few file descriptors: %1 may be open, a run needs %2 (ulimit -n)</source>
        <translation>demasiado pocos descriptores de archivo: se permiten %1 abiertos, una ejecución necesita %2 (ulimit -n)</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>No se pudo escribir %1: la imagen no se pudo codificar</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0, at most %2</source>
        <translation>radio %1 no válido: indique metros mayores que 0, como máximo %2</translation>
    </message>
    <message>
        <source>invalid --png file %1: the picture is a PNG, give a name that ends in .png</source>
        <translation>archivo --png %1 no válido: la imagen es un PNG, indique un nombre que termine en .png</translation>
    </message>
    <message>
        <source>invalid box %1: its south edge %2 does not lie south of its north edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>rectángulo %1 no válido: su borde sur %2 no está al sur de su borde norte %3; indique minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid box %1: its west edge %2 does not lie west of its east edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>rectángulo %1 no válido: su borde oeste %2 no está al oeste de su borde este %3; indique minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid step %1: give metres from %2 on</source>
        <translation>paso %1 no válido: indique metros a partir de %2</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres from %2 to %3</source>
        <translation>precisión GPS %1 no válida: indique metros de %2 a %3</translation>
    </message>
    <message>
        <source>database</source>
        <comment>an argument&apos;s name</comment>
        <translation>base</translation>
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
        <translation>valor %1 de --travel no válido: indique auto, any, car, bike o foot</translation>
    </message>
    <message>
        <source>the ways a matched track may follow: chosen by the track&apos;s speed, every way, or those open to cars, bikes or walkers (default: auto; a track without times uses every way)</source>
        <translation>las vías que puede seguir un track ajustado: elegidas según la velocidad del track, todas, o las abiertas a coches, bicicletas o peatones (predeterminado: auto; un track sin horas usa todas las vías)</translation>
    </message>
    <message>
        <source>auto|metres</source>
        <translation>auto|metros</translation>
    </message>
    <message>
        <source>how far the track&apos;s points stray from the way in metres, for the matched lookup (default: auto, estimated from the track)</source>
        <translation>cuánto se apartan de la vía los puntos del track, en metros, para el ajuste a las vías (predeterminado: auto, estimado a partir del track)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>aviso: </translation>
    </message>
    <message>
        <source>invalid --jobs value %1: give threads from 1 to %2</source>
        <translation>valor de --jobs %1 no válido: indique hilos de 1 a %2</translation>
    </message>
    <message>
        <source>path</source>
        <translation>ruta</translation>
    </message>
    <message>
        <source>report the surface along every track of these files and folders, one row each; the paths run to the next option</source>
        <translation>informar de la superficie a lo largo de cada recorrido de estos archivos y carpetas, una fila por recorrido; las rutas llegan hasta la siguiente opción</translation>
    </message>
    <message>
        <source>read the track files of the folders&apos; subfolders too</source>
        <translation>leer también los archivos de recorrido de las subcarpetas</translation>
    </message>
    <message>
        <source>threads</source>
        <translation>hilos</translation>
    </message>
    <message>
        <source>profile the tracks on this many threads (default: the cores available)</source>
        <translation>perfilar los recorridos en tantos hilos (predeterminado: los núcleos disponibles)</translation>
    </message>
    <message>
        <source>no progress line while the tracks are profiled</source>
        <translation>sin línea de progreso mientras se perfilan los recorridos</translation>
    </message>
    <message>
        <source>give --track or --tracks, not both</source>
        <translation>indique --track o --tracks, no ambos</translation>
    </message>
    <message>
        <source>--png, --gpx, --map, --per, --by and --bbox do not go with --tracks</source>
        <translation>--png, --gpx, --map, --per, --by y --bbox no van con --tracks</translation>
    </message>
    <message>
        <source>--tracks takes no latitude and longitude</source>
        <translation>--tracks no admite latitud ni longitud</translation>
    </message>
    <message>
        <source>--recursive, --jobs and --quiet need --tracks</source>
        <translation>--recursive, --jobs y --quiet necesitan --tracks</translation>
    </message>
    <message>
        <source>--tracks needs the names of files or folders</source>
        <translation>--tracks necesita nombres de archivos o carpetas</translation>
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
        <translation>Datos © colaboradores de OpenStreetMap</translation>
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
        <translation>sin datos</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>memoria insuficiente para una imagen de %1 x %2 píxeles</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>la imagen tendría %1 x %2 píxeles; un lado puede tener como máximo %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>clase de superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo de vía</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfileChart</name>
    <message>
        <source>no data</source>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>la imagen tendría %1 x %2 píxeles; un lado puede tener como máximo %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>clase de superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo de vía</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>memoria insuficiente para una imagen de %1 x %2 píxeles</translation>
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
        <translation>ninguno</translation>
    </message>
    <message>
        <source>region</source>
        <translation>región</translation>
    </message>
    <message>
        <source>source</source>
        <translation>origen</translation>
    </message>
    <message>
        <source>OSM timestamp</source>
        <translation>marca de tiempo de OSM</translation>
    </message>
    <message>
        <source>built</source>
        <translation>construida</translation>
    </message>
    <message>
        <source>area</source>
        <translation>área</translation>
    </message>
    <message>
        <source>chunks</source>
        <translation>tramos</translation>
    </message>
    <message>
        <source>ways</source>
        <translation>vías</translation>
    </message>
    <message>
        <source>tag combinations</source>
        <translation>combinaciones de etiquetas</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>length (km)</source>
        <translation>longitud (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>proporción</translation>
    </message>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>clase de superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo de vía</translation>
    </message>
    <message>
        <source>databases</source>
        <translation>bases de datos</translation>
    </message>
    <message>
        <source>database</source>
        <translation>base de datos</translation>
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
        <translation>longitud (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>proporción</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
    <message>
        <source>track</source>
        <translation>track</translation>
    </message>
    <message>
        <source>length</source>
        <translation>longitud</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>muestras</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; nearest way within %3 m</source>
        <translation>%1, cada %2 m como máximo; vía más cercana a menos de %3 m</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>clase de superficie</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>tipo de vía</translation>
    </message>
    <message>
        <source>label</source>
        <translation>superficie</translation>
    </message>
    <message>
        <source>from (km)</source>
        <translation>desde (km)</translation>
    </message>
    <message>
        <source>to (km)</source>
        <translation>hasta (km)</translation>
    </message>
    <message>
        <source>not paved</source>
        <translation>sin pavimentar</translation>
    </message>
    <message>
        <source>not paved: none</source>
        <translation>sin pavimentar: ninguno</translation>
    </message>
    <message>
        <source>... and %1 more stretches that are not paved</source>
        <translation>... y %1 tramos más sin pavimentar</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; the nearest way alone, within %3 m</source>
        <translation>%1, cada %2 m como máximo; solo la vía más cercana, a menos de %3 m</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; matched to the ways (travel: %3, GPS accuracy %4, radius %5 m)</source>
        <translation>%1, cada %2 m como máximo; ajustado a las vías (desplazamiento: %3, precisión GPS %4, radio %5 m)</translation>
    </message>
    <message>
        <source>%1, as the track has no times</source>
        <translation>%1, porque el track no tiene horas</translation>
    </message>
    <message>
        <source>%1, from a median speed of %2 m/s</source>
        <translation>%1, según una velocidad mediana de %2 m/s</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 m, estimated from the track</source>
        <translation>%1 m, estimado a partir del track</translation>
    </message>
    <message>
        <source>break</source>
        <translation>corte</translation>
    </message>
    <message>
        <source>%1 to %2 km: %3; answered by the nearest way within %4 m</source>
        <translation>%1 a %2 km: %3; respondido por la vía más cercana a menos de %4 m</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackRun</name>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 bytes</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>No se pudo escribir %1: la imagen no se pudo codificar</translation>
    </message>
</context>
<context>
    <name>CTrackBatch</name>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>no se puede iniciar un hilo: %1</translation>
    </message>
</context>
<context>
    <name>CTrackBatchProgress</name>
    <message>
        <source>%1 of %2 tracks, %3 failed, %4 tracks/s, %5 left</source>
        <translation>%1 de %2 recorridos, %3 fallidos, %4 recorridos/s, quedan %5</translation>
    </message>
</context>
<context>
    <name>CTrackBatchTable</name>
    <message>
        <source>lookup</source>
        <translation>consulta</translation>
    </message>
    <message>
        <source>travel</source>
        <translation>modo de viaje</translation>
    </message>
    <message>
        <source>GPS accuracy (m)</source>
        <translation>precisión GPS (m)</translation>
    </message>
    <message>
        <source>total of %1 read</source>
        <translation>total de %1 leídos</translation>
    </message>
    <message>
        <source>not read: %1</source>
        <translation>no leídos: %1</translation>
    </message>
</context>
</TS>
