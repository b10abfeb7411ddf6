<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CDurableFile</name>
    <message>
        <source>Failed to replace %1. Is it in use?</source>
        <translation>No se pudo reemplazar %1. ¿Está en uso?</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
</context>
<context>
    <name>CPartFile</name>
    <message>
        <source>Failed to write %1: other processes keep changing it.</source>
        <translation>No se pudo escribir %1: otros procesos lo modifican continuamente.</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>Another build of %1 is running.</source>
        <translation>Ya se está construyendo %1 en otro proceso.</translation>
    </message>
    <message>
        <source>Failed to remove %1: %2</source>
        <translation>No se pudo eliminar %1: %2</translation>
    </message>
    <message>
        <source>Failed to give %1 the owner and permissions of %2: %3</source>
        <translation>No se pudo dar a %1 el propietario y los permisos de %2: %3</translation>
    </message>
</context>
<context>
    <name>CPbfReader</name>
    <message>
        <source>Out of memory reading the PBF file at offset %1.</source>
        <translation>Memoria insuficiente al leer el archivo PBF en la posición %1.</translation>
    </message>
    <message>
        <source>truncated field</source>
        <translation>campo truncado</translation>
    </message>
    <message>
        <source>unsupported wire type</source>
        <translation>tipo de codificación no admitido</translation>
    </message>
    <message>
        <source>varint too long</source>
        <translation>varint demasiado largo</translation>
    </message>
    <message>
        <source>truncated varint</source>
        <translation>varint truncado</translation>
    </message>
    <message>
        <source>value out of range</source>
        <translation>valor fuera de rango</translation>
    </message>
    <message>
        <source>coordinate out of range</source>
        <translation>coordenada fuera de rango</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message>
        <source>Not an OSM PBF file: first block is &apos;%1&apos;</source>
        <translation>No es un archivo OSM PBF: el primer bloque es &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Broken OSM header: %1</source>
        <translation>Cabecera OSM dañada: %1</translation>
    </message>
    <message>
        <source>This is an OSM history file (.osh.pbf), it is not supported. Please use a regular extract (.osm.pbf).</source>
        <translation>Es un archivo de historial de OSM (.osh.pbf), que no se admite. Use un extracto normal (.osm.pbf).</translation>
    </message>
    <message>
        <source>Unsupported PBF feature: %1</source>
        <translation>Característica PBF no admitida: %1</translation>
    </message>
    <message>
        <source>truncated block header</source>
        <translation>cabecera de bloque truncada</translation>
    </message>
    <message>
        <source>block header too large</source>
        <translation>cabecera de bloque demasiado grande</translation>
    </message>
    <message>
        <source>block too large</source>
        <translation>bloque demasiado grande</translation>
    </message>
    <message>
        <source>truncated block</source>
        <translation>bloque truncado</translation>
    </message>
    <message>
        <source>zlib decompression failed</source>
        <translation>falló la descompresión zlib</translation>
    </message>
    <message>
        <source>unsupported compression (only zlib is supported)</source>
        <translation>compresión no admitida (solo se admite zlib)</translation>
    </message>
    <message>
        <source>Broken PBF file at offset %1: %2</source>
        <translation>Archivo PBF dañado en la posición %1: %2</translation>
    </message>
    <message>
        <source>inconsistent dense nodes</source>
        <translation>nodos densos incoherentes</translation>
    </message>
    <message>
        <source>way with more than 100000 node references</source>
        <translation>vía con más de 100000 referencias a nodos</translation>
    </message>
    <message>
        <source>inconsistent way tags</source>
        <translation>etiquetas de vía incoherentes</translation>
    </message>
    <message>
        <source>string index out of range</source>
        <translation>índice de cadena fuera de rango</translation>
    </message>
    <message>
        <source>PBF file is not open</source>
        <translation>el archivo PBF no está abierto</translation>
    </message>
    <message>
        <source>Broken PBF data block before offset %1: %2</source>
        <translation>Bloque de datos PBF dañado antes de la posición %1: %2</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrumpido</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>Failed to read %1 at offset %2: %3</source>
        <translation>No se pudo leer %1 en la posición %2: %3</translation>
    </message>
</context>
<context>
    <name>CRtreePacker</name>
    <message>
        <source>The R-tree has no root node.</source>
        <translation>El árbol R no tiene nodo raíz.</translation>
    </message>
    <message>
        <source>The R-tree&apos;s nodes are too small.</source>
        <translation>Los nodos del árbol R son demasiado pequeños.</translation>
    </message>
    <message>
        <source>The R-tree is not empty.</source>
        <translation>El árbol R no está vacío.</translation>
    </message>
    <message>
        <source>Too many boxes for one R-tree.</source>
        <translation>Demasiados rectángulos para un árbol R.</translation>
    </message>
    <message>
        <source>The box of id %1 has a minimum above its maximum.</source>
        <translation>El rectángulo con id %1 tiene un mínimo mayor que su máximo.</translation>
    </message>
</context>
<context>
    <name>CSqliteFileError</name>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbBuilder</name>
    <message>
        <source>Out of memory while building %1.</source>
        <translation>Memoria insuficiente al construir %1.</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>Reading ways...</source>
        <translation>Leyendo vías...</translation>
    </message>
    <message>
        <source>Reading node locations...</source>
        <translation>Leyendo posiciones de nodos...</translation>
    </message>
    <message>
        <source>Writing database...</source>
        <translation>Escribiendo la base de datos...</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>%1 was removed or replaced during the build.</source>
        <translation>%1 se eliminó o reemplazó durante la construcción.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Hecho.</translation>
    </message>
    <message>
        <source>No target file given.</source>
        <translation>No se indicó ningún archivo de destino.</translation>
    </message>
    <message>
        <source>The source %1 is not a regular file.</source>
        <translation>El origen %1 no es un archivo normal.</translation>
    </message>
    <message>
        <source>The target %1 would overwrite the source extract %2.</source>
        <translation>El destino %1 sobrescribiría el extracto de origen %2.</translation>
    </message>
    <message>
        <source>The target %1 is a directory.</source>
        <translation>El destino %1 es un directorio.</translation>
    </message>
    <message>
        <source>The target %1 is not a regular file.</source>
        <translation>El destino %1 no es un archivo normal.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1 of the target: %2</source>
        <translation>No se puede escribir en la carpeta %1 del destino: %2</translation>
    </message>
    <message>
        <source>The source %1 changed during the build.</source>
        <translation>El origen %1 cambió durante la construcción.</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <source>Not enough memory to build %1: it needs about %2 MB more, %3 MB are available.</source>
        <translation>Memoria insuficiente para construir %1: se necesitan unos %2 MB más, hay %3 MB disponibles.</translation>
    </message>
    <message>
        <source>No roads or paths found in %1.</source>
        <translation>No se encontraron carreteras ni caminos en %1.</translation>
    </message>
    <message>
        <source>The folder %1 of the target is missing: it was removed during the build.</source>
        <translation>Falta la carpeta %1 del destino: se eliminó durante la construcción.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is a directory.</source>
        <translation>La copia de seguridad %1 del destino es un directorio.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is not a regular file.</source>
        <translation>La copia de seguridad %1 del destino no es un archivo normal.</translation>
    </message>
    <message>
        <source>it is not installed</source>
        <translation>no está instalado</translation>
    </message>
    <message>
        <source>Cannot load Qt&apos;s SQLite driver %1: %2</source>
        <translation>No se puede cargar el controlador SQLite %1 de Qt: %2</translation>
    </message>
</context>
</TS>
