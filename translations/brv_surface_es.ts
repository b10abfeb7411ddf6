<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CSurface</name>
    <message>
        <source>paved</source>
        <comment>surface class</comment>
        <translation>pavimentado</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface class</comment>
        <translation>semipavimentado</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface class</comment>
        <translation>sin pavimentar</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface class</comment>
        <translation>desconocido</translation>
    </message>
    <message>
        <source>path</source>
        <comment>way type</comment>
        <translation>sendero</translation>
    </message>
    <message>
        <source>forest/field track</source>
        <comment>way type</comment>
        <translation>pista forestal o agrícola</translation>
    </message>
    <message>
        <source>cycleway</source>
        <comment>way type</comment>
        <translation>carril bici</translation>
    </message>
    <message>
        <source>steps</source>
        <comment>way type</comment>
        <translation>escaleras</translation>
    </message>
    <message>
        <source>street</source>
        <comment>way type</comment>
        <translation>calle</translation>
    </message>
    <message>
        <source>road</source>
        <comment>way type</comment>
        <translation>carretera</translation>
    </message>
    <message>
        <source>busy road</source>
        <comment>way type</comment>
        <translation>carretera principal</translation>
    </message>
    <message>
        <source>other</source>
        <comment>way type</comment>
        <translation>otro</translation>
    </message>
    <message>
        <source>no data</source>
        <comment>way type</comment>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>asphalt</source>
        <comment>surface</comment>
        <translation>asfalto</translation>
    </message>
    <message>
        <source>paved</source>
        <comment>surface</comment>
        <translation>pavimentado (sin especificar)</translation>
    </message>
    <message>
        <source>concrete</source>
        <comment>surface</comment>
        <translation>hormigón</translation>
    </message>
    <message>
        <source>concrete lanes</source>
        <comment>surface</comment>
        <translation>rodadas de hormigón</translation>
    </message>
    <message>
        <source>concrete plates</source>
        <comment>surface</comment>
        <translation>losas de hormigón</translation>
    </message>
    <message>
        <source>paving stones</source>
        <comment>surface</comment>
        <translation>adoquines</translation>
    </message>
    <message>
        <source>cobblestones</source>
        <comment>surface</comment>
        <translation>empedrado</translation>
    </message>
    <message>
        <source>metal</source>
        <comment>surface</comment>
        <translation>metal</translation>
    </message>
    <message>
        <source>wood</source>
        <comment>surface</comment>
        <translation>madera</translation>
    </message>
    <message>
        <source>compacted</source>
        <comment>surface</comment>
        <translation>compactado</translation>
    </message>
    <message>
        <source>fine gravel</source>
        <comment>surface</comment>
        <translation>gravilla</translation>
    </message>
    <message>
        <source>gravel</source>
        <comment>surface</comment>
        <translation>grava</translation>
    </message>
    <message>
        <source>pebblestone</source>
        <comment>surface</comment>
        <translation>guijarros</translation>
    </message>
    <message>
        <source>grass pavers</source>
        <comment>surface</comment>
        <translation>adoquines de césped</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface</comment>
        <translation>semipavimentado (sin especificar)</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface</comment>
        <translation>sin pavimentar (sin especificar)</translation>
    </message>
    <message>
        <source>dirt</source>
        <comment>surface</comment>
        <translation>tierra</translation>
    </message>
    <message>
        <source>natural ground</source>
        <comment>surface</comment>
        <translation>terreno natural</translation>
    </message>
    <message>
        <source>grass</source>
        <comment>surface</comment>
        <translation>hierba</translation>
    </message>
    <message>
        <source>mud</source>
        <comment>surface</comment>
        <translation>barro</translation>
    </message>
    <message>
        <source>sand</source>
        <comment>surface</comment>
        <translation>arena</translation>
    </message>
    <message>
        <source>woodchips</source>
        <comment>surface</comment>
        <translation>astillas de madera</translation>
    </message>
    <message>
        <source>rock</source>
        <comment>surface</comment>
        <translation>roca</translation>
    </message>
    <message>
        <source>stepping stones</source>
        <comment>surface</comment>
        <translation>pasaderas</translation>
    </message>
    <message>
        <source>paved (assumed)</source>
        <comment>surface</comment>
        <translation>pavimentado (supuesto)</translation>
    </message>
    <message>
        <source>unpaved (assumed)</source>
        <comment>surface</comment>
        <translation>sin pavimentar (supuesto)</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface</comment>
        <translation>desconocida</translation>
    </message>
</context>
<context>
    <name>CSurfaceDb</name>
    <message>
        <source>Not a surface database: %1</source>
        <translation>No es una base de datos de superficies: %1</translation>
    </message>
    <message>
        <source>%1 is not an R-tree table</source>
        <translation>%1 no es una tabla de árbol R</translation>
    </message>
    <message>
        <source>%1 is not a plain table</source>
        <translation>%1 no es una tabla normal</translation>
    </message>
    <message>
        <source>%1 has computed columns</source>
        <translation>%1 tiene columnas calculadas</translation>
    </message>
    <message>
        <source>Unsupported surface database version %1</source>
        <translation>Versión %1 de base de datos de superficies no admitida</translation>
    </message>
    <message>
        <source>%1 S</source>
        <translation>%1 S</translation>
    </message>
    <message>
        <source>%1 N</source>
        <translation>%1 N</translation>
    </message>
    <message>
        <source>%1 W</source>
        <translation>%1 O</translation>
    </message>
    <message>
        <source>%1 E</source>
        <translation>%1 E</translation>
    </message>
    <message>
        <source>%1..%2, %3..%4</source>
        <translation>%1..%2, %3..%4</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 is the journal of a write that did not finish</source>
        <translation>Base de datos de superficies incompleta: %1 es el diario de una escritura que no terminó</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 holds changes that are not in the database yet</source>
        <translation>Base de datos de superficies incompleta: %1 contiene cambios que aún no están en la base de datos</translation>
    </message>
    <message>
        <source>the file kept changing while it was opened</source>
        <translation>filen endret seg hele tiden mens den ble åpnet</translation>
    </message>
    <message>
        <source>the file has no table meta</source>
        <translation>filen har ingen tabell meta</translation>
    </message>
    <message>
        <source>Damaged surface database: %1</source>
        <translation>Skadet dekkedatabase: %1</translation>
    </message>
    <message>
        <source>the chunk ids do not start at 1</source>
        <translation>bitnumrene begynner ikke på 1</translation>
    </message>
    <message>
        <source>the meta table counts %1 chunks, the chunks table holds %2</source>
        <translation>tabellen meta teller %1 biter, tabellen chunks har %2</translation>
    </message>
    <message>
        <source>the chunk index is damaged: %1 entries for %2 chunks</source>
        <translation>bitindeksen er skadet: %1 oppføringer for %2 biter</translation>
    </message>
    <message>
        <source>the chunk index is damaged: its inner nodes lead to %1 of its %2 lower nodes</source>
        <translation>bitindeksen er skadet: de indre nodene fører til %1 av de %2 nodene under</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The surface database %1 is not open for lookups</source>
        <translation>Dekkedatabasen %1 er ikke åpnet for oppslag</translation>
    </message>
    <message>
        <source>Not a surface database: a directory</source>
        <translation>Ikke en dekkedatabase: en mappe</translation>
    </message>
    <message>
        <source>Not a surface database: not a regular file</source>
        <translation>Ikke en dekkedatabase: ikke en vanlig fil</translation>
    </message>
    <message>
        <source>Not a surface database: the file is empty</source>
        <translation>Ikke en dekkedatabase: filen er tom</translation>
    </message>
    <message>
        <source>Not a surface database: this is an OpenStreetMap extract; brv_surfacedb builds a surface database of it</source>
        <translation>Ikke en dekkedatabase: dette er et OpenStreetMap-utdrag; brv_surfacedb bygger en dekkedatabase av det</translation>
    </message>
    <message>
        <source>Not a surface database: the file is no SQLite database</source>
        <translation>Ikke en dekkedatabase: filen er ingen SQLite-database</translation>
    </message>
    <message>
        <source>Damaged surface database: the nodes of chunk %1 are not a blob</source>
        <translation>Skadet dekkedatabase: nodene i bit %1 er ikke en blob</translation>
    </message>
    <message>
        <source>Damaged surface database: node %1 of chunk %2 lies beyond 90 degrees of latitude or 180 of longitude</source>
        <translation>Skadet dekkedatabase: node %1 i bit %2 ligger utenfor 90 grader bredde eller 180 grader lengde</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbSet</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>not enough memory for the chunks from %1, %2 to %3, %4</source>
        <translation>memoria insuficiente para los tramos de %1, %2 a %3, %4</translation>
    </message>
    <message>
        <source>No surface database given</source>
        <translation>No se ha indicado ninguna base de datos de superficies</translation>
    </message>
    <message>
        <source>%1: no surface databases (*.%2) in this folder</source>
        <translation>%1: ingen dekkedatabaser (*.%2) i denne mappen</translation>
    </message>
    <message>
        <source>%1 databases need about %2 file descriptors (%3 open already), and the process may have at most %4 (its hard limit; ulimit -Hn)</source>
        <translation>%1 databaser trenger omtrent %2 fildeskriptorer (%3 allerede åpne), og prosessen kan ha høyst %4 (den harde grensen; ulimit -Hn)</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfile</name>
    <message>
        <source>the database is not open: %1</source>
        <translation>la base de datos no está abierta: %1</translation>
    </message>
    <message>
        <source>not enough memory for %1 samples</source>
        <translation>memoria insuficiente para %1 muestras</translation>
    </message>
    <message>
        <source>invalid step %1: give metres above 0</source>
        <translation>paso %1 no válido: indique metros mayores que 0</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0</source>
        <translation>radio %1 no válido: indique metros mayores que 0</translation>
    </message>
    <message>
        <source>point %1 of polyline %2 lies at %3, %4: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>el punto %1 de la polilínea %2 está en %3, %4: las latitudes van de -90 a 90 y las longitudes de -180 a 180</translation>
    </message>
    <message>
        <source>a step of %1 m would take %2 samples; at most %3 are allowed</source>
        <translation>un paso de %1 m daría %2 muestras; se permiten como máximo %3</translation>
    </message>
    <message>
        <source>the database could not be read: %1</source>
        <translation>no se pudo leer la base de datos: %1</translation>
    </message>
    <message>
        <source>invalid lookup %1</source>
        <translation>consulta %1 no válida</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres above 0</source>
        <translation>precisión GPS %1 no válida: indique metros mayores que 0</translation>
    </message>
    <message>
        <source>invalid travel mode %1</source>
        <translation>modo de desplazamiento %1 no válido</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>grid cell</source>
        <translation>celda de la cuadrícula</translation>
    </message>
    <message>
        <source>nearest way</source>
        <translation>vía más cercana</translation>
    </message>
    <message>
        <source>matched way</source>
        <translation>vía ajustada</translation>
    </message>
    <message>
        <source>every way</source>
        <translation>todas las vías</translation>
    </message>
    <message>
        <source>car</source>
        <translation>coche</translation>
    </message>
    <message>
        <source>bike</source>
        <translation>bicicleta</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>a pie</translation>
    </message>
    <message>
        <source>chosen from the track</source>
        <translation>elegido a partir del track</translation>
    </message>
    <message>
        <source>no way near the track</source>
        <translation>ninguna vía cerca del track</translation>
    </message>
    <message>
        <source>no route between the ways</source>
        <translation>ninguna ruta entre las vías</translation>
    </message>
    <message>
        <source>car or bike</source>
        <translation>coche o bicicleta</translation>
    </message>
</context>
<context>
    <name>CTrackFile</name>
    <message>
        <source>the top level</source>
        <translation>el nivel superior</translation>
    </message>
    <message>
        <source>not a GeoJSON object</source>
        <translation>no es un objeto GeoJSON</translation>
    </message>
    <message>
        <source>not GeoJSON: an object without a &quot;type&quot;</source>
        <translation>no es GeoJSON: un objeto sin &quot;type&quot;</translation>
    </message>
    <message>
        <source>not GeoJSON: unknown type &quot;%1&quot;</source>
        <translation>no es GeoJSON: tipo desconocido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an array</source>
        <translation>&quot;%1&quot; debe ser un array</translation>
    </message>
    <message>
        <source>the coordinates of a line must be an array of positions</source>
        <translation>las coordenadas de una línea deben ser un array de posiciones</translation>
    </message>
    <message>
        <source>a position must be [longitude, latitude]</source>
        <translation>una posición debe ser [longitud, latitud]</translation>
    </message>
    <message>
        <source>a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>un punto en longitud %1, latitud %2: las latitudes van de -90 a 90 y las longitudes de -180 a 180</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>no se puede leer %1: %2</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4</source>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>not GPX: no root element</source>
        <translation>no es GPX: no hay elemento raíz</translation>
    </message>
    <message>
        <source>not GPX: the root element is &lt;%1&gt;</source>
        <translation>no es GPX: el elemento raíz es &lt;%1&gt;</translation>
    </message>
    <message>
        <source>not GPX 1.0 or 1.1: namespace %1</source>
        <translation>no es GPX 1.0 ni 1.1: espacio de nombres %1</translation>
    </message>
    <message>
        <source>%1:%2:%3: no track or route points</source>
        <translation>%1:%2:%3: no hay puntos de track ni de ruta</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; without lat or lon</source>
        <translation>un &lt;%1&gt; sin lat ni lon</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; at lat %2, lon %3: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>un &lt;%1&gt; en lat %2, lon %3: las latitudes van de -90 a 90 y las longitudes de -180 a 180</translation>
    </message>
    <message>
        <source>no LineString or MultiLineString with points</source>
        <translation>no hay LineString ni MultiLineString con puntos</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4 (%5)</source>
        <translation>%1:%2:%3: %4 (%5)</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>no se puede leer %1: no es un archivo normal</translation>
    </message>
    <message>
        <source>cannot read %1: %2 bytes, more than the %3 a track file may hold</source>
        <translation>no se puede leer %1: %2 bytes, más que los %3 que puede tener un archivo de traza</translation>
    </message>
    <message>
        <source>%1: out of memory while reading the track</source>
        <translation>%1: memoria insuficiente al leer la traza</translation>
    </message>
    <message>
        <source>not a FIT file: no &quot;.FIT&quot; in its header</source>
        <translation>no es un archivo FIT: no hay «.FIT» en su cabecera</translation>
    </message>
    <message>
        <source>bytes after the file&apos;s CRC that begin no further FIT file</source>
        <translation>bytes tras el CRC del archivo que no inician otro archivo FIT</translation>
    </message>
    <message>
        <source>a header of %1 bytes, fewer than 12</source>
        <translation>una cabecera de %1 bytes, menos de 12</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>el archivo termina dentro de su cabecera</translation>
    </message>
    <message>
        <source>the header&apos;s CRC does not match the header</source>
        <translation>el CRC de la cabecera no coincide con la cabecera</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of messages and their CRC; %2 follow it</source>
        <translation>la cabecera anuncia %1 bytes de mensajes y su CRC; le siguen %2</translation>
    </message>
    <message>
        <source>the file&apos;s CRC does not match its contents</source>
        <translation>el CRC del archivo no coincide con su contenido</translation>
    </message>
    <message>
        <source>the message runs past the end of the messages</source>
        <translation>el mensaje pasa del final de los mensajes</translation>
    </message>
    <message>
        <source>a definition of the unknown architecture %1</source>
        <translation>una definición de la arquitectura desconocida %1</translation>
    </message>
    <message>
        <source>a data message of local type %1 before its definition</source>
        <translation>un mensaje de datos del tipo local %1 antes de su definición</translation>
    </message>
    <message>
        <source>a record at latitude %1, longitude %2: latitudes lie from -90 to 90</source>
        <translation>un registro en latitud %1, longitud %2: las latitudes van de -90 a 90</translation>
    </message>
    <message>
        <source>no record message with a position</source>
        <translation>ningún mensaje de registro con una posición</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes once decompressed, the most a track file may hold</source>
        <translation>%1: más de %2 bytes una vez descomprimido, lo máximo que puede tener un archivo de traza</translation>
    </message>
    <message>
        <source>bytes after the compressed data</source>
        <translation>bytes después de los datos comprimidos</translation>
    </message>
    <message>
        <source>the compressed data ends early</source>
        <translation>los datos comprimidos terminan antes de tiempo</translation>
    </message>
    <message>
        <source>corrupt compressed data (%1)</source>
        <translation>datos comprimidos dañados (%1)</translation>
    </message>
    <message>
        <source>not KML: no root element</source>
        <translation>no es KML: no hay elemento raíz</translation>
    </message>
    <message>
        <source>not KML: the root element is &lt;%1&gt;</source>
        <translation>no es KML: el elemento raíz es &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;LineString&gt; or &lt;gx:Track&gt; with points</source>
        <translation>ningún &lt;LineString&gt; ni &lt;gx:Track&gt; con puntos</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude,latitude[,altitude]</source>
        <translation>«%1» no es longitud,latitud[,altitud]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude latitude [altitude]</source>
        <translation>«%1» no es longitud latitud [altitud]</translation>
    </message>
    <message>
        <source>not TCX: no root element</source>
        <translation>no es TCX: no hay elemento raíz</translation>
    </message>
    <message>
        <source>not TCX: the root element is &lt;%1&gt;</source>
        <translation>no es TCX: el elemento raíz es &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;Trackpoint&gt; with a &lt;Position&gt;</source>
        <translation>ningún &lt;Trackpoint&gt; con una &lt;Position&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; without &lt;LatitudeDegrees&gt; or &lt;LongitudeDegrees&gt;</source>
        <translation>una &lt;Position&gt; sin &lt;LatitudeDegrees&gt; ni &lt;LongitudeDegrees&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; at latitude %1, longitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>una &lt;Position&gt; en latitud %1, longitud %2: las latitudes van de -90 a 90 y las longitudes de -180 a 180</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1: en el byte %2: %3</translation>
    </message>
    <message>
        <source>%1: more than %2 times its size once decompressed, as only a decompression bomb inflates</source>
        <translation>%1: descomprimido ocupa más de %2 veces su tamaño, como solo crece una bomba de descompresión</translation>
    </message>
    <message>
        <source>more than %1 points, the most a profile takes</source>
        <translation>más de %1 puntos, los más que admite un perfil</translation>
    </message>
    <message>
        <source>a text of more than %1 bytes</source>
        <translation>un texto de más de %1 bytes</translation>
    </message>
    <message>
        <source>a name of more than %1 bytes</source>
        <translation>un nombre de más de %1 bytes</translation>
    </message>
    <message>
        <source>a document type of more than %1 bytes</source>
        <translation>una declaración de tipo de documento de más de %1 bytes</translation>
    </message>
    <message>
        <source>an entity declaration, which no track file needs</source>
        <translation>una declaración de entidad, que ningún archivo de track necesita</translation>
    </message>
    <message>
        <source>an element with more than %1 attributes</source>
        <translation>un elemento con más de %1 atributos</translation>
    </message>
    <message>
        <source>a NUL byte, which no XML text may hold</source>
        <translation>un byte NUL, que ningún texto XML puede contener</translation>
    </message>
</context>
</TS>
